// The battle preparation window (task kind 14) against the real preparation state: the player's attack on the map
// manager and the computer's on the battle-preparation manager, cancelling, the support toggle, the battle-scene
// choice, the locked response, refusals, the start countdown, and the pointer on the buttons measured from the skin.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/prep/prepare_window_fixture.h"
#include "rules/ranges/target_lists.h"
#include "support/scripted_services.h"

namespace {

using preptest::Pressed;
using rask::mt::TagDun;

// Adds nothing to the shared world; it gives these tests a suite name of their own. Tests that
// measure or draw buttons bind their skin before opening the window, because the button geometry
// is checked as soon as the open call returns.
class PrepareWindowTest : public preptest::PrepareWindowWorld {};

TEST_F(PrepareWindowTest, CancelEndsThePlayersAttackButNeverAComputersAttack) {
    TagDun* mine = Fighter(0, 5, 5);
    TagDun* enemy = Computer(Fighter(4, 6, 5));
    KZT_UIT_BattlePrepare* window = OpenPlayerAttack(mine, enemy);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->playerSide, 0);
    // Button positions run 0 start, 1 spirit, 2 battle scene, 3 support, 4 response. The set lists
    // the enabled ones, so 3 and 4 must be off here.
    EXPECT_TRUE(EnabledButtons(*window, {0, 1, 2})) << "no support found, no response to change while attacking";
    EXPECT_EQ(Frame(GetMapTaskMng(), Pressed(kActionCancel)), kTaskFinished);
    // The window has finished, so its pointer only serves as a key to look up in the task list;
    // none of its members are read after this.
    EXPECT_FALSE(Listed(GetMapTaskMng(), window));
    EXPECT_EQ(root_->stateFlags & kTaskSuspended, 0) << "back to targeting";

    // The computer attacks the player: "Cancel" opens the map view over the window instead.
    KZT_UIT_BattlePrepare* defence = OpenComputerAttack(enemy, mine);
    ASSERT_NE(defence, nullptr);
    EXPECT_EQ(defence->playerSide, 1);
    EXPECT_TRUE(defence->forComputerAttack);
    // The same key has a different result when the computer attacks: the window stays listed but
    // suspended beneath the map view, so the player can look around without escaping the battle.
    Frame(GetBattleTaskMng(), Pressed(kActionCancel));
    EXPECT_TRUE(Listed(GetBattleTaskMng(), defence));
    EXPECT_TRUE(defence->IsSuspended());
    auto* view = dynamic_cast<KZT_UIT_SelectMapTag*>(GetBattleTaskMng().FindTaskByKind(kSelectMapTagTask));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsCandidateSquad(mine));
    EXPECT_TRUE(view->IsCandidateSquad(enemy));
    // Being a candidate of the view also shows on the squad itself, as a bit in its state flags.
    EXPECT_NE(mine->State().stateFlags & kTargetCandidateMark, 0u);
}

TEST_F(PrepareWindowTest, AComputerAttackOnAComputerSquadOffersOnlyStartAndTheScene) {
    TagDun* a = Computer(Fighter(4, 5, 5));
    TagDun* b = Computer(Fighter(8, 6, 5));
    KZT_UIT_BattlePrepare* window = OpenComputerAttack(a, b);
    ASSERT_NE(window, nullptr);
    // playerSide is 0 when the player attacks, 1 when the player defends, and -1 when neither
    // squad is the player's; in the last case only start and the scene remain to be chosen.
    EXPECT_EQ(window->playerSide, -1);
    EXPECT_TRUE(EnabledButtons(*window, {0, 2}));
    std::vector<int32_t> cursor;
    // Stepping passes over disabled buttons and wraps at the ends. With only 0 and 2 enabled, Down
    // goes from 0 past 1 to 2, then past 3 and 4 round to 0, then to 2 again; Up from 2 passes 1
    // and lands on 0.
    for (int i = 0; i < 3; ++i) {
        Frame(GetBattleTaskMng(), Pressed(kActionDown));
        cursor.push_back(window->buttonCursor);
    }
    EXPECT_EQ(cursor, (std::vector<int32_t>{2, 0, 2}));
    Frame(GetBattleTaskMng(), Pressed(kActionUp));
    EXPECT_EQ(window->buttonCursor, 0);
}

TEST_F(PrepareWindowTest, SupportOffAndOnRestoresTheSameSupportDefender) {
    const auto [enemy, mine, shield] = MakeDefenceScene();
    KZT_UIT_BattlePrepare* window = OpenComputerAttack(enemy, mine);
    ASSERT_NE(window, nullptr);
    // Opening the window selects no support defender, so one has to be picked before the toggle
    // has anything to switch off.
    PickTheGuardInTheList();
    ASSERT_EQ(GetSelectedSupportDefender(), 0);
    EXPECT_EQ(window->supportCount, 1);
    EXPECT_TRUE(window->IsButtonEnabled(3));
    Frame(GetBattleTaskMng(), Pressed(kActionSupport));
    EXPECT_EQ(GetSelectedSupportDefender(), -1);
    // Switching off clears the selection to -1 but keeps the candidate's index in the window. The
    // next press selects from that index, which is why the same squad comes back.
    EXPECT_EQ(window->rememberedSupport, 0);
    Frame(GetBattleTaskMng(), Pressed(kActionSupport));
    EXPECT_EQ(GetSelectedSupportDefender(), 0);
    EXPECT_EQ(Data().supportDefenders[0].tag, shield);
    // The window's own table must follow the preparation state: row 1 is the defending side and
    // slot 2 holds its support squad.
    EXPECT_EQ(window->participants[1][2].tag, shield);
}

TEST_F(PrepareWindowTest, TheBattleSceneChoiceCarriesIntoTheNextBattle) {
    TagDun* mine = Fighter(0, 5, 5);
    TagDun* enemy = Computer(Fighter(4, 6, 5));
    KZT_UIT_BattlePrepare* window = OpenPlayerAttack(mine, enemy);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->params.easyDisplay, 1);
    Frame(GetMapTaskMng(), Pressed(kActionDemoSwitch));
    EXPECT_EQ(window->params.easyDisplay, 0);
    // The two values run opposite ways: easyDisplay 0 goes with flag byte 1, and easyDisplay 1
    // with 0. The flag outlives the window, and the next window opens with the matching
    // easyDisplay.
    EXPECT_EQ(GetGameStateFlagByteB(), 1) << "battle animation chosen";
    Frame(GetMapTaskMng(), Pressed(kActionCancel));

    KZT_UIT_BattlePrepare* next = OpenPlayerAttack(mine, enemy);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->params.easyDisplay, 0);
    Frame(GetMapTaskMng(), Pressed(kActionDemoSwitch));
    EXPECT_EQ(GetGameStateFlagByteB(), 0);
}

TEST_F(PrepareWindowTest, ALockedResponseCannotBeChanged) {
    TagDun* enemy = Computer(Fighter(4, 5, 5));
    TagDun* mine = Fighter(0, 6, 5);
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "free");
        if (locked) {
            mine->State().stateFlags |= 0x400000u;
        } else {
            // Both passes share the same squads, so the free pass has to clear the bit that the
            // locked pass set.
            mine->State().stateFlags &= ~0x400000u;
        }
        KZT_UIT_BattlePrepare* window = OpenComputerAttack(enemy, mine);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->IsButtonEnabled(4), !locked);
        // Setting the response directly succeeds even while locked, so the lock only stops the
        // window's keys. Evade is set again before each key, so that every check starts from the
        // same response whatever the previous key did.
        ASSERT_EQ(SetDefenderResponseGlobal(mine->Unit(), kActionEvade, -1), 0);
        Frame(GetBattleTaskMng(), Pressed(kActionNextAlly));
        if (locked) {
            EXPECT_EQ(Data().defender.action, kActionEvade);
        } else {
            EXPECT_NE(Data().defender.action, kActionEvade) << "stepped to the next response";
        }
        ASSERT_EQ(SetDefenderResponseGlobal(mine->Unit(), kActionEvade, -1), 0);
        Frame(GetBattleTaskMng(), Pressed(kActionPrevAlly));
        // One comparison covers both passes: the response is still evade exactly when it is
        // locked.
        EXPECT_EQ(Data().defender.action == kActionEvade, locked);
        ASSERT_EQ(SetDefenderResponseGlobal(mine->Unit(), kActionEvade, -1), 0);
        Frame(GetBattleTaskMng(), Pressed(kActionSpecial1));
        EXPECT_EQ(Data().defender.action == kActionEvade, locked) << "the counter weapon first sets a counter";
        CloseGlobalWindowList();
    }
}

TEST_F(PrepareWindowTest, OkOnADisabledButtonIsIgnored) {
    // A locked response disables button 4. Should the cursor stand on it (it was enabled when the cursor got
    // there), "Ok" does nothing: no cue, no menu, input still taken.
    TagDun* enemy = Computer(Fighter(4, 5, 5));
    TagDun* mine = Fighter(0, 6, 5);
    mine->State().stateFlags |= 0x400000u;
    KZT_UIT_BattlePrepare* window = OpenComputerAttack(enemy, mine);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->IsButtonEnabled(4));
    // Up and Down pass over disabled buttons, so the cursor is placed here by hand.
    window->buttonCursor = 4;
    // Installed after the window has opened, so the empty cue list below speaks for the Ok press
    // alone.
    testsupport::InstallScriptedServices();
    Frame(GetBattleTaskMng(), Pressed(kActionOk));
    EXPECT_TRUE(testsupport::Scripted().soundEffects.empty());
    EXPECT_EQ(GetBattleTaskMng().FindTaskByKind(kReportDialogTask), nullptr);
    EXPECT_EQ(window->stateFlags & kTaskInputOff, 0);
    EXPECT_TRUE(Listed(GetBattleTaskMng(), window));
}

TEST_F(PrepareWindowTest, ARefusedResponseChangeIsReportedAndChangesNothing) {
    TagDun* enemy = Computer(Fighter(4, 5, 5));
    TagDun* mine = Fighter(0, 6, 5);
    mine->State().stateFlags |= 0x1000u;  // cannot act
    KZT_UIT_BattlePrepare* window = OpenComputerAttack(enemy, mine);
    ASSERT_NE(window, nullptr);
    const int32_t before = Data().defender.action;
    // Up from button 0 wraps to button 4. That button is enabled although the squad cannot act, so
    // the refusal comes only when Ok is pressed, as a report rather than the silence of a disabled
    // button.
    Frame(GetBattleTaskMng(), Pressed(kActionUp));
    ASSERT_EQ(window->buttonCursor, 4);
    Frame(GetBattleTaskMng(), Pressed(kActionOk));
    EXPECT_NE(GetBattleTaskMng().FindTaskByKind(kReportDialogTask), nullptr);
    EXPECT_NE(window->stateFlags & kTaskInputOff, 0) << "the report holds the window";
    EXPECT_EQ(Data().defender.action, before);
}

TEST_F(PrepareWindowTest, StartRunsSixtyFramesThenHandsTheBattleToTheMapSequence) {
    TagDun* mine = Fighter(0, 5, 5);
    TagDun* enemy = Computer(Fighter(4, 6, 5));
    KZT_UIT_BattlePrepare* window = OpenPlayerAttack(mine, enemy);
    ASSERT_NE(window, nullptr);
    // A known starting state, so that the change to the battle state at the end of the countdown
    // can be told apart from it.
    SetMapSequenceState(kMapSeqPlayerControl, kMapSeqKeepContinue);
    testsupport::InstallScriptedServices();  // the cues the window plays are noted
    Frame(GetMapTaskMng(), Pressed(kActionStart));
    EXPECT_EQ(testsupport::Scripted().soundEffects, (std::vector<std::pair<int, int>>{{0, 71}})) << "the start's cue";
    SetMainSequenceServices(DefaultMainSequenceServices());
    EXPECT_TRUE(window->armed);
    EXPECT_TRUE(IsScreenFadeKept());
    Frame(GetMapTaskMng(), Pressed(kActionCancel));
    EXPECT_TRUE(Listed(GetMapTaskMng(), window)) << "no input while counting down";
    // The frame that took the start press does not count. The Cancel frame above was the first of
    // the countdown, this loop runs the 2nd to the 59th, and the next single frame is the 60th,
    // which closes everything.
    for (int i = 2; i < kBattleStartFrames; ++i) Frame(GetMapTaskMng());
    EXPECT_TRUE(Listed(GetMapTaskMng(), window));
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerControl);
    EXPECT_EQ(Frame(GetMapTaskMng()), kTaskCloseAll);
    EXPECT_EQ(GetMapTaskMng().GetTaskCount(), 0) << "every map window closes";
    EXPECT_EQ(GetMapSequenceState(), kMapSeqEasyBattle);
    TagDun* attacker = nullptr;
    TagDun* defender = nullptr;
    // The pair must survive the closing of the window, with the attacker first.
    GetBattlePair(attacker, defender);
    EXPECT_EQ(attacker, mine);
    EXPECT_EQ(defender, enemy);
}

TEST_F(PrepareWindowTest, ThePointerHoversAndClicksTheButtonsMeasuredFromTheSkin) {
    ASSERT_NE(BindSkin(preptest::kPrepareSkin), nullptr);
    TagDun* mine = Fighter(0, 5, 5);
    TagDun* enemy = Computer(Fighter(4, 6, 5));
    KZT_UIT_BattlePrepare* window = OpenPlayerAttack(mine, enemy);
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->buttonLeft, 0.4f);
    EXPECT_FLOAT_EQ(window->buttonWidth, 0.2f);
    EXPECT_FLOAT_EQ(window->buttonHeight, 0.1f);
    EXPECT_FLOAT_EQ(window->buttonTops[0], -0.45f);
    EXPECT_FLOAT_EQ(window->buttonTops[4], 0.35f);
    MouseState& mouse = GetMouseState();
    // Runs one frame with the pointer at a pixel position. The moved and button fields are cleared
    // afterwards so that a later frame does not see the same movement or click again.
    const auto point = [&](float x, float y, bool click) {
        mouse.posX = static_cast<int32_t>(x);
        mouse.posY = static_cast<int32_t>(y);
        mouse.moved = 1;
        mouse.buttonsPressed = click ? 1u : 0u;
        Frame(GetMapTaskMng());
        mouse.moved = 0;
        mouse.buttonsPressed = 0;
    };
    // Skin coordinates run from -1 to 1, so a pixel is (x + 1) * 960 across and (y + 1) * 540
    // down. The buttons span 0.4 to 0.6, or 1344 to 1536 pixels; 1440 is their middle, and 540 is
    // y = 0.
    point(1440, 540, false);  // button 2 (the scene)
    EXPECT_EQ(window->buttonCursor, 2);
    // 756 is y = 0.4, inside button 4's span of 0.35 to 0.45, so the cursor stays put because the
    // button is disabled and not because the pointer missed.
    point(1440, 756, false);  // button 4: disabled while attacking
    EXPECT_EQ(window->buttonCursor, 2);
    point(1000, 324, false);  // left of the buttons
    EXPECT_EQ(window->buttonCursor, 2);
    point(1440, 540, true);  // a click presses the scene button
    EXPECT_EQ(window->params.easyDisplay, 0);
    // A click moves the cursor and presses the button in the same frame: 324 is y = -0.4, the
    // middle of button 0.
    point(1440, 324, true);  // start
    EXPECT_EQ(window->buttonCursor, 0);
    EXPECT_TRUE(window->armed);
}

TEST_F(PrepareWindowTest, TheDemoSkinsButtonBarIsMeasuredAndDrawn) {
    // Without the variable the path is taken from the working directory; the check below stops the
    // test if the skin is not found there.
    const char* root = std::getenv("DUN_TEST_SOURCE_DIR");
    std::ifstream file(std::string(root != nullptr ? root : ".") + "/content/demo/skin/skin.txt");
    ASSERT_TRUE(file.good());
    std::stringstream source;
    source << file.rdbuf();
    ASSERT_NE(BindSkin(source.str()), nullptr);
    TagDun* mine = Fighter(0, 5, 5);
    TagDun* enemy = Computer(Fighter(4, 6, 5));
    KZT_UIT_BattlePrepare* window = OpenPlayerAttack(mine, enemy);
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->buttonLeft, 0.64f);
    EXPECT_FLOAT_EQ(window->buttonWidth, 0.28f);
    EXPECT_FLOAT_EQ(window->buttonHeight, 0.08f);
    // The tops run from -0.34 to 0.10 in four steps, a pitch of 0.11.
    EXPECT_NEAR(window->buttonTops[0], -0.34f, 1e-5f);
    EXPECT_NEAR(window->buttonTops[4], 0.10f, 1e-5f);
    Frame(GetMapTaskMng());  // draws the layout with its callbacks
    // ButtonAt gives -1 for a disabled button even when the point lies on it: y = 0.14 is the
    // middle of button 4, which spans 0.10 to 0.18. Button 2 spans -0.12 to -0.04, so y = -0.08
    // hits its middle.
    EXPECT_EQ(window->ButtonAt((0.78f + 1.0f) * 960.0f, (0.14f + 1.0f) * 540.0f), -1) << "the response: disabled";
    EXPECT_EQ(window->ButtonAt((0.78f + 1.0f) * 960.0f, (-0.08f + 1.0f) * 540.0f), 2);
}

}  // namespace
