// The crystal customisation scene: which positions can be chosen, the starting cursor, the text under the cursor,
// and with the real effect backdrop the wait for it, the input lock, a purchase with its question and stage change,
// the cursor's wrap, Cancel and the TAC options list's keys.
#include "unitdev/training/crystal_scene.h"

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/effect/effect_slots.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "map/overlays/selection_effects.h"
#include "support/bgm_sound_fixture.h"
#include "support/effect_data.h"
#include "support/fresh_progress.h"
#include "support/se_requests.h"
#include "data/unlock_tracking.h"
#include "unitdev/rules/tac_customise.h"
#include "unitdev/training/pointer_input.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using testing::ElementsAre;

// The backdrop's effects 252..268, untextured.
std::string BackdropEffectSource() {
    // Gives seventeen consecutive ids one identical 600-frame effect, each drawn as an untextured
    // 4 by 4 sprite, so the source needs no picture data.
    std::string s = "preload 0\n";
    for (int id = 252; id <= 268; ++id) {
        s += "effect " + std::to_string(id) + "\nframes 600\nsprite 0-599 0 0 4 4 untextured\n";
    }
    return s;
}

// Sets the flags directly: nothing is paid and the stage stays as it was, so a test that needs a
// later stage sets it separately. Options count from 1 while positions count from 0, so option 4
// is position 3.
void Obtain(std::initializer_list<int32_t> options) {
    for (const int32_t o : options) GetTacState().obtained[o] = 1;
}

class CrystalRulesTest : public ::testing::Test {
protected:
    testsupport::FreshProgressRecords progress_;
};

// Positions run three to a tier, so the tier of a position is p / 3, and it can be chosen only
// when that equals the stage. Position 4 gives 4 / 3 = 1 and opens at stage 1.
TEST_F(CrystalRulesTest, OnlyTheTierAfterTheLastDecidedOneCanBeChosen) {
    GetGameProgress().chips = 100000;
    for (int32_t p = 0; p < kCrystalPositions; ++p) EXPECT_EQ(CanChooseCrystalPosition(p), p < 3) << p;

    // Option 2 bought: tier 1 decided, options 1 and 3 stay unobtained and out of reach.
    Obtain({2});
    GetTacState().stage = 1;
    for (int32_t p = 0; p < kCrystalPositions; ++p) EXPECT_EQ(CanChooseCrystalPosition(p), p >= 3 && p < 6) << p;
    // One chip short of the price, with the stage still right, so the refusal can only come from
    // the cost.
    GetGameProgress().chips = 799;
    EXPECT_FALSE(CanChooseCrystalPosition(3)) << "tier 2 costs 800";

    // Together with option 2 from above this leaves one option taken in each of the four tiers.
    // Stage 4 lies past the last tier, and the loop also probes -1 and 12, the positions just
    // outside the valid range.
    GetGameProgress().chips = 100000;
    Obtain({5, 9, 10});
    GetTacState().stage = 4;
    for (int32_t p = -1; p <= kCrystalPositions; ++p) EXPECT_FALSE(CanChooseCrystalPosition(p)) << p;
}

// The options pile up from step to step, so each answer also shows that earlier tiers are ignored:
// at stage 2 options 3 and 4 are both obtained, and the cursor lands on option 4's position 3.
TEST_F(CrystalRulesTest, TheCursorStartsOnTheOptionTakenInTheLastDecidedTier) {
    EXPECT_EQ(CrystalStartPosition(0), 0);
    Obtain({3});
    EXPECT_EQ(CrystalStartPosition(1), 2);
    Obtain({4});
    EXPECT_EQ(CrystalStartPosition(2), 3);
    Obtain({8});
    EXPECT_EQ(CrystalStartPosition(3), 7);
    Obtain({12});
    EXPECT_EQ(CrystalStartPosition(4), 11);
    GetTacState() = TacState{};
    EXPECT_EQ(CrystalStartPosition(2), 0) << "none of the tier's options obtained";
}

// A text shows while position / 3 is at most stage + 1. At stage 0 position 5 is in tier index 1
// and shows, position 6 is in index 2 and gets the placeholder. The key is built from the same
// split: 5 / 3 = 1 and 5 % 3 = 2 give "2C".
TEST_F(CrystalRulesTest, OptionsMoreThanOneTierAboveTheBuyableOneHideTheirText) {
    struct Case {
        int32_t stage;
        int32_t position;
        const char* key;
    };
    const Case cases[] = {
        {0, 0, "TACCustomize_1A_Text"}, {0, 5, "TACCustomize_2C_Text"}, {0, 6, "Com_Q5"},
        {0, 11, "Com_Q5"},              {2, 11, "TACCustomize_4C_Text"}, {1, 9, "Com_Q5"},
    };
    for (const Case& c : cases) {
        GetTacState().stage = c.stage;
        EXPECT_STREQ(CrystalCursorTextKey(c.position), c.key) << c.stage << " " << c.position;
    }
    // Option 10 is position 9, tier index 3, which at stage 0 would be hidden if it were not
    // obtained.
    Obtain({10});
    GetTacState().stage = 0;
    EXPECT_STREQ(CrystalCursorTextKey(9), "TACCustomize_4A_Text") << "an obtained option always shows its text";
}

class CrystalSceneTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        std::string error;
        // The archives must be on disk before the file layer restarts and the effect archive is
        // loaded from it.
        ASSERT_TRUE(testsupport::WriteEffectArchives(BackdropEffectSource(), data_.Path(), error)) << error;
        testsupport::DataFolder::RestartFileLayer();
        LoadEffectArchive();
        ResetSelectionEffects();
        EffectBackdrop::Reset();
        ResetUnlockContext();
        GetSoundManager().Shutdown();
        ClearInput();
        // Enough for the 400-chip purchase in the first tier, which leaves 600.
        GetGameProgress().chips = 1000;
    }
    void TearDown() override {
        EffectBackdrop::Reset();
        GetCrystalSceneState() = CrystalSceneState{};  // the cursor the scene's frames moved
        ReleaseEffectPackages();
        ClearEffectAnimPackages();
        ResetEffectSystem();
        ResetSelectionEffects();
        ResetUnlockContext();
        GetSoundManager().Shutdown();
        ClearInput();
        Draw2DTest::TearDown();
    }
    // The pointer is parked far outside the screen so that it hovers over no option or answer in
    // frames driven by keys.
    static void ClearInput() {
        InputManager& input = GetInputManager();
        input.triggered = input.repeated = input.held = 0;
        MouseState& mouse = GetMouseState();
        mouse.buttonsClicked = 0;
        mouse.moved = 0;
        mouse.wheel = 0;
        mouse.posX = mouse.posY = -1000;
    }
    // Bits are added to those already set, so a press lasts until ClearInput. The 64-bit one keeps
    // the shift valid for action numbers above 31.
    static void Press(int bit) {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.triggered |= uint64_t{1} << bit;
        input.repeated |= uint64_t{1} << bit;
    }
    // One frame of the scene (the effect packages loaded as they are asked for) with the action pressed.
    static int32_t Frame(int action = -1) {
        if (action >= 0) Press(action);
        // The order matters: packages are loaded after the pump and before the scene steps, so the
        // step already finds them. Clearing the input afterwards makes each press last exactly one
        // frame.
        EffectBackdrop::Pump();
        LoadEffectPackagesNow();
        const int32_t result = StepCrystalScene();
        ClearInput();
        return result;
    }
    // Frames until the backdrop is ready and steady and the input lock is over; false when it never is.
    static bool RunUntilSteady() {
        // The limit turns a backdrop that never settles into a failed assertion instead of an
        // endless loop. At least one frame runs, even if everything is already steady.
        for (int frame = 0; frame < 200; ++frame) {
            Frame();
            if (EffectBackdrop::IsReady() && EffectBackdrop::IsSteady() && GetCrystalSceneState().inputLock == 0) {
                return true;
            }
        }
        return false;
    }
    // Reading also empties: the shutdown drops the recorded requests, so the next call reports
    // only newer cues. Tests call it with the result ignored to discard earlier sounds.
    static std::vector<int> Sounds() {
        std::vector<int> cues = testsupport::RequestedSeCues();
        GetSoundManager().Shutdown();
        return cues;
    }
    // The first cursor state is the position, 0 to 11. The second is 1 while the scene waits for
    // the backdrop.
    static int32_t Cursor() { return GetCrystalSceneState().cursor.state[0]; }
    static SceneWindowSet& Windows() { return GetCrystalWindows(); }

    testsupport::FreshProgressRecords progress_;
};

TEST_F(CrystalSceneTest, APurchaseSetsTheOptionTakesItsCostAndMovesTheStageAndTheBackdrop) {
    ASSERT_EQ(SetupCrystalScene(), 0);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(GetCrystalSceneState().cursor.state[1], 1) << "waiting for the backdrop";
    ASSERT_TRUE(RunUntilSteady());
    EXPECT_EQ(GetCrystalSceneState().cursor.state[1], 0);
    EXPECT_TRUE(Windows().IsCurrent(kCrystalWindow));

    Frame(kActionDown);
    EXPECT_EQ(Cursor(), 1);
    // Discards the cue of the cursor move, so the check below sees only the question's.
    Sounds();
    Frame(kActionOk);
    ASSERT_TRUE(Windows().IsCurrent(kCrystalQuestion4Window)) << "three options left in the tier";
    EXPECT_THAT(Sounds(), ElementsAre(18));
    Frame(kActionRight);
    EXPECT_EQ(GetCrystalSceneState().yesNo, 1);
    Frame(kActionOk);  // no
    EXPECT_TRUE(Windows().IsCurrent(kCrystalWindow));
    EXPECT_FALSE(Windows().IsShown(kCrystalQuestion4Window));
    EXPECT_EQ(GetGameProgress().chips, 1000);

    Frame(kActionOk);
    EXPECT_EQ(GetCrystalSceneState().yesNo, 0) << "every question starts on yes";
    Sounds();
    Frame(kActionOk);  // yes
    EXPECT_THAT(Sounds(), ElementsAre(54));
    // The cursor on position 1 buys option 2: 1000 - 400 = 600 chips, and the stage goes from 0 to
    // 1.
    EXPECT_EQ(GetTacState().obtained[2], 1);
    EXPECT_EQ(GetGameProgress().chips, 600);
    EXPECT_EQ(GetTacStage(), 1);
    EXPECT_TRUE(Windows().IsCurrent(kCrystalPurchaseWaitWindow));
    EXPECT_FALSE(EffectBackdrop::IsSteady()) << "the backdrop moves to the next variant";
    ASSERT_TRUE(RunUntilSteady());
    // RunUntilSteady stops on the frame where the conditions are met, so the scene gets one more
    // step to leave the wait window.
    Frame();
    EXPECT_TRUE(Windows().IsCurrent(kCrystalWindow)) << "no production notice pending";

    // Tier 1 is decided: its other options are refused.
    Frame(kActionUp);
    Sounds();
    Frame(kActionOk);
    EXPECT_THAT(Sounds(), ElementsAre(6));
    EXPECT_TRUE(Windows().IsCurrent(kCrystalWindow));
}

TEST_F(CrystalSceneTest, TheLastOptionOfATierAsksWithThreeLinesAndStageFourRefusesAll) {
    // Only option 1 is left in the first tier. The stage stays 0, so the cursor starts on it and
    // it can still be bought.
    Obtain({2, 3});
    ASSERT_EQ(SetupCrystalScene(), 0);
    ASSERT_TRUE(RunUntilSteady());
    Frame(kActionOk);
    EXPECT_TRUE(Windows().IsCurrent(kCrystalQuestion3Window));
    Frame(kActionCancel);
    EXPECT_TRUE(Windows().IsCurrent(kCrystalWindow));
    EXPECT_FALSE(Windows().IsShown(kCrystalQuestion3Window));

    // With plenty of chips, the refusals below come from the stage and not from the cost.
    GetTacState().stage = 4;
    GetGameProgress().chips = 100000;
    for (int32_t p = 0; p < kCrystalPositions; ++p) {
        Sounds();
        Frame(kActionOk);
        EXPECT_THAT(Sounds(), ElementsAre(6)) << p;
        EXPECT_TRUE(Windows().IsCurrent(kCrystalWindow));
        Frame(kActionDown);
    }
    EXPECT_EQ(Cursor(), 0) << "twelve steps down wrap to the start";
    Frame(kActionUp);
    EXPECT_EQ(Cursor(), 11);
}

TEST_F(CrystalSceneTest, InputWaitsForTheLockAfterTheBackdropBecameReady) {
    ASSERT_EQ(SetupCrystalScene(), 0);
    // Stops right after the first ready frame, which has already used up one frame of the lock,
    // hence 5.
    for (int frame = 0; frame < 200 && !EffectBackdrop::IsReady(); ++frame) Frame();
    ASSERT_EQ(GetCrystalSceneState().inputLock, 5) << "six frames from the ready frame on";
    Frame(kActionDown);
    EXPECT_EQ(Cursor(), 0) << "locked";
    ASSERT_TRUE(RunUntilSteady());

    // Cancel ends the scene, which the step reports as -1; while the scene goes on it returns 0.
    EXPECT_EQ(Frame(kActionCancel), -1);
}

TEST_F(CrystalSceneTest, CancelWaitsWhileABgmPlayRequestIsPending) {
    ASSERT_EQ(SetupCrystalScene(), 0);
    ASSERT_TRUE(RunUntilSteady());
    Sounds();
    {
        // The sound fixture lives only in this block, so the pending request is confined to it.
        // The cues are read directly here because Sounds() would shut the manager down in the
        // middle of the check.
        testsupport::BgmOnCues bgm(2);
        GetSoundManager().PlayBgm(1, 0, 0);
        ASSERT_EQ(GetSoundManager().IsBgmPlayIdle(), 0) << "the request is still queued";
        EXPECT_EQ(Frame(kActionCancel), 0) << "refused";
        EXPECT_TRUE(testsupport::RequestedSeCues().empty()) << "without a sound";
        EXPECT_TRUE(Windows().IsCurrent(kCrystalWindow));
    }
    Sounds();
    // Confirms that the request is gone before the same key is tried again, so the pending request
    // is the only thing that held Cancel back.
    ASSERT_NE(GetSoundManager().IsBgmPlayIdle(), 0);
    EXPECT_EQ(Frame(kActionCancel), -1);
    EXPECT_THAT(Sounds(), ElementsAre(7));
}

TEST_F(CrystalSceneTest, ThePointerMovesChoosesAndAnswers) {
    ASSERT_EQ(SetupCrystalScene(), 0);
    ASSERT_TRUE(RunUntilSteady());
    // A pointer version of Frame, without the package loading, which the steady backdrop no longer
    // needs here. The scene's result is not looked at.
    auto pointer = [](int32_t x, int32_t y, bool click) {
        trainingtest::PointAt(x, y, click);
        EffectBackdrop::Pump();
        StepCrystalScene();
        ClearInput();
    };
    Sounds();
    // 448 / 540 - 1 is about -0.17, inside the band.
    pointer(1600, 448, false);  // position 4: y / 540 - 1 between -0.22 and -0.12
    EXPECT_EQ(Cursor(), 4);
    EXPECT_THAT(Sounds(), ElementsAre(5));
    pointer(1600, 448, true);
    // The cursor already stands on position 4, so the click adds no move cue and only the refusal
    // is heard.
    EXPECT_THAT(Sounds(), ElementsAre(6)) << "tier 2 before tier 1";
    // 241 / 540 - 1 is about -0.55. A single click both moves the cursor and opens the question.
    pointer(1600, 241, true);  // position 1: between -0.6 and -0.5
    EXPECT_EQ(Cursor(), 1);
    ASSERT_TRUE(Windows().IsCurrent(kCrystalQuestion4Window));
    Sounds();
    // 700 / 540 is about 1.30. Both answers share this height, so only x tells "no" at 1060 from
    // "yes" at 860.
    pointer(1060, 700, false);  // over "no": y / 540 between 1.25 and 1.34
    EXPECT_EQ(GetCrystalSceneState().yesNo, 1);
    EXPECT_THAT(Sounds(), ElementsAre(5));
    pointer(1060, 700, true);
    EXPECT_TRUE(Windows().IsCurrent(kCrystalWindow));
    EXPECT_EQ(GetGameProgress().chips, 1000);
    pointer(1600, 241, true);
    pointer(860, 700, true);  // "yes"
    EXPECT_EQ(GetTacState().obtained[2], 1);
    EXPECT_EQ(GetGameProgress().chips, 600);
}

// The list's input is called directly instead of through Frame, so each press must be cleared by
// hand or it would still be set for the next call. Up from position 0 wraps to 11 on the scene's
// own cursor.
TEST_F(CrystalSceneTest, TheOptionsListMovesTheSharedCursorAndHandsBackOrCloses) {
    ASSERT_EQ(SetupCrystalScene(), 0);
    ASSERT_TRUE(RunUntilSteady());
    Press(kActionUp);
    EXPECT_EQ(TacOptionsListInput(), 0);
    ClearInput();
    EXPECT_EQ(Cursor(), 11);
    Press(kActionNext);
    EXPECT_EQ(TacOptionsListInput(), kTacOptionsListBack);
    ClearInput();
    Press(kActionCancel);
    EXPECT_EQ(TacOptionsListInput(), -1);
    ClearInput();
}

}  // namespace
