// The skill-program scene on a pilot of the test's own: opening with and without a kind, the list state's decision
// table, teaching with its count limits, developing through the dialog, paging the list and the units, leaving.
#include "unitdev/training/skill_program_scene.h"

#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "support/fake_picture_files.h"
#include "support/fresh_progress.h"
#include "support/scene_texts.h"
#include "support/se_requests.h"
#include "ui/dialogs/dialog_fixture.h"
#include "unitdev/progress/production_unlocks.h"
#include "data/unlock_tracking.h"
#include "unitdev/training/pointer_input.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

using testing::ElementsAre;
namespace sp = pelk::scene::skillprogram;

// Runs the scene on a hand-made unit. unit_ points to pilot_, which points to definition_ and
// data_, and the scene keeps addresses of these members (Info().unit, Info().pilotRecord.pilot). A
// test sets stock and TacP directly in the game progress, opens the scene, steps it one frame at a
// time, and then compares the window states, the progress and the sound cues.
class SkillProgramSceneTest : public dialogtest::DialogFixture {
protected:
    // Gives each test the same start: a new game's programs, a level 1 pilot with every stat at
    // 100 and every terrain rank at 3, and no sound cues left from before. The room and maximum
    // figures expected below follow from these values.
    void SetUp() override {
        DialogFixture::SetUp();
        ResetSkillProgramsForNewGame();
        ResetUnlockContext();
        GetSoundManager().Shutdown();
        definition_.pilotId = static_cast<int32_t>(0x80300001u);  // character 0x8030: never barred
        data_.level = 1;
        for (int16_t& stat : data_.stats) stat = 100;
        for (uint8_t& rank : data_.terrainRanks) rank = 3;
        for (auto& rank : definition_.baseTerrain) rank = 3;  // the recomputation after teaching starts here
        pilot_ = PilotObject{&definition_, &data_};
        unit_.pilot = &pilot_;
        InitUnitListNodePool();
        testsupport::SetSceneTexts(std::vector<contentkit::TextBlockEntry>{
            {"SklPrg_CannotMake_LackOfFunds", {"Not enough TacP."}, {}},
            {"Com_IsItOk", {"Is it OK?"}, {}},
        });
    }
    // The scene is closed here, while unit_ and the pilot records it points to still exist; the
    // fixture's members are destroyed only after TearDown.
    void TearDown() override {
        testsupport::SetSceneTexts({});
        CloseSkillProgramScene();
        GetSoundManager().Shutdown();
        ResetUnlockContext();
        DialogFixture::TearDown();
    }
    // One frame of the scene with the action pressed (and its repeat pulse).
    static int32_t Frame(int action = -1) {
        // The input lasts for exactly one step: it is cleared after the step, so the next Frame()
        // without an action is an idle frame. The returned value is the scene's own result, which
        // the paging test reads.
        if (action >= 0) Press(action);
        const int32_t result = StepSkillProgramScene();
        ClearInput();
        return result;
    }
    // The sound cues of one frame with the action pressed.
    static std::vector<int> FrameSounds(int action) {
        // The first call throws away the cues of earlier frames, so the returned list holds only
        // what this one frame requested and can be matched exactly.
        Sounds();
        Frame(action);
        return Sounds();
    }
    // Reading uses the cues up: they are copied first, then the sound manager is shut down, which
    // empties the requests. A second call returns only what was requested in between.
    static std::vector<int> Sounds() {
        std::vector<int> cues = testsupport::RequestedSeCues();
        GetSoundManager().Shutdown();
        return cues;
    }
    // The pointer at reference pixels, moved there this frame, with or without a left click; one frame.
    static void PointerFrame(int32_t x, int32_t y, bool click) {
        trainingtest::PointAt(x, y, click);
        StepSkillProgramScene();
        trainingtest::ReleasePointer();
        // ReleasePointer clears the move and the click but leaves the position, so it is set back
        // to the corner here. Otherwise the pointer would still rest on a row or button during the
        // following key frames.
        GetMouseState().posX = GetMouseState().posY = 0;
    }
    static sp::LocalInfo& Info() { return sp::GetLocalInfo(); }
    static SceneWindowSet& Windows() { return sp::GetWindows(); }
    // A reference into the live progress, so a test can also change the stock while the scene is
    // open.
    static SkillProgramState& Entry(int32_t kind) { return GetGameProgress().skillPrograms[kind]; }

    testsupport::FreshProgressRecords progress_;
    testsupport::FakePictureFiles pictures_;  // the display record asks for the pilot's picture
    PilotDefinition definition_{};
    PilotData data_{};
    PilotObject pilot_{};
    vela::mt::Coordinator unit_{};
};

TEST_F(SkillProgramSceneTest, OpensOnTheTabOfSkillsOrOnTheListOfAGivenKind) {
    vela::mt::Coordinator noPilot{};
    // A missing unit and a unit without a pilot are both refused with -1.
    EXPECT_EQ(OpenSkillProgramForUnit(nullptr, nullptr, 38), -1);
    EXPECT_EQ(OpenSkillProgramForUnit(&noPilot, nullptr, 38), -1);

    // The kinds run from 0 to 37, so 38 means that no kind is given: the scene opens on the tabs
    // with no entry selected.
    ASSERT_EQ(OpenSkillProgramForUnit(&unit_, nullptr, 38), 0);
    EXPECT_EQ(Info().mode, 1);
    EXPECT_TRUE(Windows().IsCurrent(kSkillProgramSkillWindow)) << "the tab state of the skill kinds";
    EXPECT_TRUE(Windows().IsShown(kSkillProgramSkillWindow));
    EXPECT_EQ(Info().selectedEntry, nullptr);
    EXPECT_EQ(Info().entryCount, 22) << "a new game lists kinds 10..31";
    EXPECT_EQ(Info().pilotRecord.pilot, &pilot_);

    ASSERT_EQ(OpenSkillProgramForUnit(&unit_, nullptr, 3), 0);
    EXPECT_EQ(Info().mode, 0);
    EXPECT_TRUE(Windows().IsCurrent(kSkillProgramParameterWindow + 1)) << "the parameter list";
    EXPECT_TRUE(Windows().IsShown(kSkillProgramParameterWindow));
    EXPECT_FALSE(Windows().IsShown(kSkillProgramParameterWindow + 1)) << "the list state is never shown";
    EXPECT_EQ(Info().entryCount, 10);
    EXPECT_EQ(Info().row, 2) << "order 0, 1, 3";
    EXPECT_EQ(Info().selectedIndex, 2);
    ASSERT_NE(Info().selectedEntry, nullptr);
    EXPECT_EQ(Info().selectedEntry->kind, 3);
    // In the list state the maximum is still the room alone. The stock or the TacP limits it only
    // when the count is opened.
    EXPECT_EQ(Info().maximumCount, 60) << "the room of a stat of 100: (400 - 100) / 5";
}

// Checks the decision by itself, without opening the scene. The rows show the order of the tests:
// a closed kind first, then missing funds when nothing is in stock, then a room of 0, whose code
// picks the message (-1 the limit, -4 the unfit pilot, 30 the general one). With stock and room
// the kind is taught, without stock it is developed.
TEST_F(SkillProgramSceneTest, TheListDecidesBetweenMessagesTeachingAndDeveloping) {
    struct Case {
        int32_t kind;
        int32_t stock;
        int32_t room;
        int32_t code;
        int32_t chips;
        const char* message;  // null: teach or develop
        bool teach;
        int32_t maximum;
    };
    // Room limits teaching but not buying: kind 0 with room 5 and 100000 TacP could pay for 1000
    // programs and gets the cap of 99, not 5. Teaching needs no TacP, as the kind 6 rows with 0
    // chips show.
    const Case cases[] = {
        {24, -1, 3, 0, 9999, "SklPrg_CannotMake_Close", false, 0},
        {0, 0, 5, 30, 99, "SklPrg_CannotMake_LackOfFunds", false, 0},  // one program costs 100
        {0, 0, 0, 30, 99, "SklPrg_CannotMake_LackOfFunds", false, 0},
        {0, 0, 0, 30, 100, "SklPrg_Unusable", false, 0},              // room 0: never the dialog
        {18, 0, 0, -1, 50, "SklPrg_Unusable_Limit", false, 0},
        {18, 0, 3, 4, 49, "SklPrg_CannotMake_LackOfFunds", false, 0},
        {18, 4, 0, -4, 0, "SklPrg_Unusable_Unfit", false, 0},          // a barred pilot
        {6, 4, 0, 30, 0, "SklPrg_Unusable", false, 0},
        {6, 7, 3, 30, 0, nullptr, true, 3},                             // min(room, stock)
        {6, 2, 3, 30, 0, nullptr, true, 2},
        {18, 0, 2, 4, 120, nullptr, false, 2},                          // 120 / 50 programs
        {0, 95, 0, 30, 0, "SklPrg_Unusable", false, 0},
        {0, 0, 5, 30, 100000, nullptr, false, 99},                      // at most 99 in stock
        {1, 0, 5, 30, 100000, nullptr, false, 99},
    };
    for (const Case& c : cases) {
        Entry(c.kind).stock = c.stock;
        GetGameProgress().chips = c.chips;
        SkillProgramInfo info{};
        LoadSkillProgramInfo(info, c.kind, nullptr);
        // Room and code are overwritten after loading, because the info is loaded without a pilot
        // and each row needs its own combination.
        info.room = c.room;
        info.code = c.code;
        // Both outputs start with values that a refusal or a purchase must not leave in teach, so
        // a row expecting false fails if the function does not write it.
        bool teach = true;
        int32_t maximum = -1;
        const char* message = DecideSkillProgram(info, teach, maximum);
        // EXPECT_STREQ accepts two null pointers as equal and a null against a text as different,
        // so the rows without a message need no separate check.
        EXPECT_STREQ(message, c.message) << "kind " << c.kind << " stock " << c.stock << " room " << c.room;
        EXPECT_EQ(teach, c.teach) << c.kind;
        // The maximum has a meaning only when there is no message; after a refusal its value is
        // not checked.
        if (c.message == nullptr) {
            EXPECT_EQ(maximum, c.maximum) << c.kind;
        }
    }
    // Full stock: nothing more can be developed.
    Entry(18).stock = 99;
    GetGameProgress().chips = 100000;
    SkillProgramInfo info{};
    LoadSkillProgramInfo(info, 18, nullptr);
    info.room = 1;
    // Preset to the opposite of the expected result, so the check below proves that the function
    // wrote it.
    bool teach = false;
    int32_t maximum = 0;
    EXPECT_EQ(DecideSkillProgram(info, teach, maximum), nullptr) << "stock above 0 teaches";
    EXPECT_TRUE(teach);
}

TEST_F(SkillProgramSceneTest, ARefusalOpensTheMessageAndReturnsToTheList) {
    // Kind 0 costs 100 and has no stock in a new game, so 50 TacP leads to the lack-of-funds
    // message. In these tests cue 6 comes with a refused press, 5 with a move of the selection and
    // 18 with a step forward.
    GetGameProgress().chips = 50;
    ASSERT_EQ(OpenSkillProgramForUnit(&unit_, nullptr, 0), 0);
    EXPECT_THAT(FrameSounds(kActionOk), ElementsAre(6));
    EXPECT_TRUE(Windows().IsCurrent(kSkillProgramMessageWindow));
    EXPECT_EQ(Entry(0).stock, 0);
    EXPECT_EQ(GetGameProgress().chips, 50);
    // An idle frame shows that the Ok which opened the message does not also answer it.
    Frame(-1);
    EXPECT_TRUE(Windows().IsCurrent(kSkillProgramMessageWindow)) << "the message waits for an answer";
    Frame(kActionOk);
    EXPECT_TRUE(Windows().IsCurrent(kSkillProgramParameterWindow + 1));
}

TEST_F(SkillProgramSceneTest, TeachingATerrainKindCountsWithinItsRoomAndStockAndTeachesOnYes) {
    Entry(7).stock = 2;
    ASSERT_EQ(OpenSkillProgramForUnit(&unit_, nullptr, 7), 0);
    EXPECT_THAT(FrameSounds(kActionOk), ElementsAre(18));
    ASSERT_TRUE(Windows().IsCurrent(kSkillProgramParameterWindow + 2)) << "the teach count state";
    EXPECT_EQ(Info().maximumCount, 2) << "min(rank 3, stock 2)";
    Frame(kActionCancel);
    EXPECT_TRUE(Windows().IsCurrent(kSkillProgramParameterWindow + 1));

    // The stock changes while the scene is open. The next Ok on the list decides afresh, so the
    // maximum rises from 2 to 3 and the count starts again at 1.
    Entry(7).stock = 5;
    Frame(kActionOk);
    EXPECT_EQ(Info().chosenCount, 1);
    EXPECT_EQ(Info().maximumCount, 3) << "min(rank 3, stock 5)";
    EXPECT_THAT(FrameSounds(kActionDown), ElementsAre(6)) << "not below 1";
    EXPECT_THAT(FrameSounds(kActionUp), ElementsAre(5));
    EXPECT_THAT(FrameSounds(kActionUp), ElementsAre(5));
    EXPECT_THAT(FrameSounds(kActionUp), ElementsAre(6)) << "not above the maximum";
    EXPECT_EQ(Info().chosenCount, 3);
    EXPECT_EQ(SkillProgramNewTerrainRank(3, Info().chosenCount), 0) << "the new mark is that of rank 3 - count";

    // Down from 3 leaves a count of 2. After "yes" the ground rank is 3 - 2 = 1, the stock 5 - 2 =
    // 3, and the room left is 1, the remaining rank.
    Frame(kActionDown);
    EXPECT_THAT(FrameSounds(kActionOk), ElementsAre(18));
    ASSERT_TRUE(Windows().IsCurrent(kSkillProgramQuestionWindow));
    Frame();
    EXPECT_TRUE(Windows().IsCurrent(kSkillProgramQuestionWindow)) << "waiting for the answer";
    EXPECT_THAT(FrameSounds(kActionOk), ElementsAre(11));  // yes
    EXPECT_EQ(data_.terrainTraining[1], 2) << "ground taught twice";
    EXPECT_EQ(data_.terrainRanks[1], 1);
    EXPECT_EQ(Entry(7).stock, 3);
    EXPECT_TRUE(Windows().IsCurrent(kSkillProgramParameterWindow + 1)) << "no notice pending: the list";
    // The pilot record is a copy for display, so it must be rebuilt after teaching; the change in
    // data_ alone would not reach it.
    EXPECT_EQ(Info().pilotRecord.terrainRanks[1], 1) << "the record rebuilt";
    EXPECT_EQ(Info().selectedEntry->room, 1) << "the rooms refreshed";
}

TEST_F(SkillProgramSceneTest, AwardNoticesFollowATeachWhileOneIsPending) {
    GameFlagSet(207);  // production notices shown
    GameFlagSet(956);  // production row 0 met, not yet noticed
    // Guards the setup: with no notice pending, "yes" would lead straight back to the list, as in
    // the test above.
    ASSERT_TRUE(IsAwardNoticePending());
    Entry(6).stock = 1;
    ASSERT_EQ(OpenSkillProgramForUnit(&unit_, nullptr, 6), 0);
    // The first Ok opens the teach count, the second accepts one program and opens the question;
    // the Ok after the idle frame answers "yes".
    Frame(kActionOk);
    Frame(kActionOk);
    ASSERT_TRUE(Windows().IsCurrent(kSkillProgramQuestionWindow));
    Frame();
    Frame(kActionOk);
    EXPECT_EQ(Entry(6).stock, 0);
    ASSERT_TRUE(Windows().IsCurrent(kSkillProgramNoticeWindow));
    // At most four presses, and none once the notice window is left, because a further Ok would
    // act on the list. A notice that never ends fails the next check instead of looping forever.
    for (int frame = 0; frame < 4 && Windows().IsCurrent(kSkillProgramNoticeWindow); ++frame) Frame(kActionOk);
    EXPECT_TRUE(Windows().IsCurrent(kSkillProgramParameterWindow + 1)) << "the notices done: the list";
    EXPECT_NE(GameFlagGet(980), 0) << "row 0 noticed";
}

TEST_F(SkillProgramSceneTest, ThePointerPicksTabsRowsAndTheDialogButtons) {
    GetGameProgress().chips = 1000;
    ASSERT_EQ(OpenSkillProgramForUnit(&unit_, nullptr, 38), 0);
    // Drops the cues of opening the scene, so that the next check sees only those of the pointer.
    Sounds();
    PointerFrame(1500, 80, false);  // over the parameter tab
    EXPECT_EQ(Info().mode, 0);
    EXPECT_TRUE(Windows().IsCurrent(kSkillProgramParameterWindow));
    EXPECT_THAT(Sounds(), ElementsAre(5));
    // Hovering only switches the tab, while a click also enters its list, hence the list state
    // here and the tab state above.
    PointerFrame(1200, 80, true);  // a click on the skill tab
    EXPECT_EQ(Info().mode, 1);
    EXPECT_TRUE(Windows().IsCurrent(kSkillProgramSkillWindow + 1));
    EXPECT_THAT(Sounds(), ElementsAre(18));
    // Back to the keys: Cancel leaves the list for the tabs, Right switches to the parameter tab,
    // and Ok enters its list.
    Frame(kActionCancel);
    Frame(kActionRight);
    ASSERT_EQ(Info().mode, 0);
    Frame(kActionOk);

    PointerFrame(1500, 658, false);  // row 3: y / 540 between 1.177 and 1.266
    EXPECT_EQ(Info().row, 3);
    EXPECT_EQ(Info().selectedEntry->kind, 2);
    // A single click frame does two things: it moves the selection from row 3 to row 0 and then
    // acts as Ok on it.
    PointerFrame(1500, 515, true);  // row 0 clicked: kind 0 has no stock, the develop dialog
    ASSERT_TRUE(Windows().IsCurrent(kSkillProgramDevelopWindow));
    EXPECT_EQ(Info().row, 0);
    PointerFrame(960, 560, true);  // the up arrow
    EXPECT_EQ(Info().chosenCount, 2);
    Sounds();
    PointerFrame(1075, 860, false);  // over "no"
    EXPECT_EQ(Info().Choice(), 1);
    EXPECT_THAT(Sounds(), ElementsAre(5));
    // "No" is already chosen by the hover, so the click gives only the confirming cue 18 and no
    // second cue 5.
    PointerFrame(1075, 860, true);
    EXPECT_THAT(Sounds(), ElementsAre(18));
    EXPECT_EQ(Entry(0).stock, 0) << "no: nothing bought";
    EXPECT_EQ(GetGameProgress().chips, 1000);
    EXPECT_TRUE(Windows().IsCurrent(kSkillProgramParameterWindow + 1));
}

TEST_F(SkillProgramSceneTest, TheDevelopDialogBuysTheChosenCountWithTacP) {
    GetGameProgress().chips = 1000;
    ASSERT_EQ(OpenSkillProgramForUnit(&unit_, nullptr, 0), 0);
    EXPECT_THAT(FrameSounds(kActionOk), ElementsAre(18));
    ASSERT_TRUE(Windows().IsCurrent(kSkillProgramDevelopWindow));
    EXPECT_TRUE(Windows().IsShown(kSkillProgramDevelopWindow));
    EXPECT_EQ(Info().maximumCount, 10) << "1000 TacP buy ten programs of 100";
    EXPECT_EQ(Info().Choice(), 0);
    EXPECT_THAT(FrameSounds(kActionDown), ElementsAre(6)) << "not below 1";
    EXPECT_THAT(FrameSounds(kActionUp), ElementsAre(5));
    Frame(kActionUp);
    // Two presses of Up after the refused Down make the count 3, so the cost is 3 * 100. Outside
    // the dialog the same function returns 0, as checked at the end of the purchase.
    EXPECT_EQ(GetSkillProgramDevelopCost(), 300);
    EXPECT_EQ(SkillProgramDevelopDistance(1000, 300), 700) << "what is left after the purchase";
    // The result is the size of the difference, never negative: with 200 TacP against a cost of
    // 300 it is the missing 100.
    EXPECT_EQ(SkillProgramDevelopDistance(200, 300), 100);
    EXPECT_THAT(FrameSounds(kActionRight), ElementsAre(5));
    EXPECT_EQ(Info().Choice(), 1);
    Frame(kActionLeft);
    EXPECT_EQ(Info().Choice(), 0);
    // Buying has a cue of its own, 15, unlike the 18 of leaving with "no".
    EXPECT_THAT(FrameSounds(kActionOk), ElementsAre(15));
    EXPECT_EQ(Entry(0).stock, 3);
    EXPECT_EQ(GetGameProgress().chips, 700);
    EXPECT_FALSE(Windows().IsShown(kSkillProgramDevelopWindow));
    EXPECT_TRUE(Windows().IsCurrent(kSkillProgramParameterWindow + 1));
    EXPECT_EQ(GetSkillProgramDevelopCost(), 0) << "no dialog";

    // With stock the same kind is now taught; choosing "no" in a new dialog buys nothing.
    Frame(kActionDown);  // kind 1, stock 0
    // Kind 0 now has three programs and Ok would teach it, so the dialog is opened again on kind
    // 1, which still has none.
    Frame(kActionOk);
    ASSERT_TRUE(Windows().IsCurrent(kSkillProgramDevelopWindow));
    Frame(kActionRight);
    Frame(kActionOk);
    EXPECT_EQ(Entry(1).stock, 0);
    EXPECT_EQ(GetGameProgress().chips, 700);
}

TEST_F(SkillProgramSceneTest, TwentyEightSkillKindsMakeThreePagesAndTheLastHasEightRows) {
    // A stock of 0 puts a kind on the list, including kinds 32 to 37, which a new game leaves out.
    // That gives 38 - 10 = 28 entries on pages of ten: 10, 10 and 8.
    for (int32_t kind = 10; kind < kSkillProgramKinds; ++kind) Entry(kind).stock = 0;
    ASSERT_EQ(OpenSkillProgramForUnit(&unit_, nullptr, 38), 0);
    EXPECT_EQ(Info().entryCount, 28);
    EXPECT_EQ(Info().pageCount, 3);
    Frame(kActionOk);
    ASSERT_TRUE(Windows().IsCurrent(kSkillProgramSkillWindow + 1));
    Frame(kActionUp);
    EXPECT_EQ(Info().row, 9) << "rows wrap within the page";
    EXPECT_THAT(FrameSounds(kActionRight), ElementsAre(5));
    Frame(kActionRight);
    // Row 9 is carried from page to page, but the last page has only rows 0 to 7, so the row is
    // cut to 7. Its index is 2 * 10 + 7 = 27, the last of the 28 entries.
    EXPECT_EQ(Info().listPage, 2);
    EXPECT_EQ(Info().rowsOnPage, 8);
    EXPECT_EQ(Info().row, 7) << "kept on the short page";
    EXPECT_EQ(Info().selectedEntry->kind, 34) << "the last kind of the order";
    // Pages do not wrap as rows do: Right on the last page is refused and the page stays.
    EXPECT_THAT(FrameSounds(kActionRight), ElementsAre(6));
    EXPECT_EQ(Info().listPage, 2);
    Frame(kActionLeft);
    // Row 7 is kept on the way back and the earlier row 9 is not restored: 1 * 10 + 7 = 17.
    EXPECT_EQ(Info().selectedIndex, 17);

    // Cancel goes back to the tabs, which switch the mode.
    Frame(kActionCancel);
    EXPECT_TRUE(Windows().IsCurrent(kSkillProgramSkillWindow));
    EXPECT_EQ(Info().selectedEntry, nullptr);
    Frame(kActionLeft);
    EXPECT_EQ(Info().mode, 0);
    EXPECT_TRUE(Windows().IsCurrent(kSkillProgramParameterWindow));
    EXPECT_FALSE(Windows().IsShown(kSkillProgramSkillWindow));
}

TEST_F(SkillProgramSceneTest, PilotPagingFollowsTheListAndLeavingReportsThePosition) {
    // The second pilot shares the definition but has its own data, so the two units differ by
    // address and can be told apart after each page turn.
    PilotData otherData = data_;
    PilotObject otherPilot{&definition_, &otherData};
    vela::mt::Coordinator other{};
    other.pilot = &otherPilot;
    CoordinatorListMng list;
    ASSERT_TRUE(list.Append(&unit_));
    ASSERT_TRUE(list.Append(&other));

    ASSERT_EQ(OpenSkillProgramForUnit(&unit_, &list, 38), 0);
    Frame(kActionNext);
    EXPECT_EQ(Info().unit, &other);
    EXPECT_EQ(Info().pilotRecord.pilot, &otherPilot);
    Frame(kActionNext);
    EXPECT_EQ(Info().unit, &unit_) << "wraps";
    // Previous from the first unit wraps to the last, so the unit shown on leaving is at position
    // 1.
    Frame(kActionPrevious);
    EXPECT_EQ(Info().unit, &other);
    // These two results do not end the scene: it answers the next action, and only Cancel on the
    // tabs leaves it.
    EXPECT_EQ(Frame(kActionSpecial2), -3);
    EXPECT_EQ(Frame(kActionSpecial1), -4);
    EXPECT_EQ(Frame(kActionCancel), 1) << "the position of the shown unit";
    EXPECT_EQ(sp::GetOkButton(), nullptr);
    list.Clear();

    ASSERT_EQ(OpenSkillProgramForUnit(&unit_, nullptr, 38), 0);
    EXPECT_THAT(FrameSounds(kActionNext), ElementsAre(6)) << "no list to page";
    EXPECT_EQ(Info().unit, &unit_);
    // Without a list there is no position to report, so leaving returns -2.
    EXPECT_EQ(Frame(kActionCancel), -2);
}

TEST_F(SkillProgramSceneTest, TheDevelopDialogAloneForTheSkillRouteWindow) {
    GetGameProgress().chips = 50;
    Sounds();
    // 38 is one past the last kind, so no dialog opens and only the refusal is heard.
    EXPECT_EQ(OpenSkillProgramDevelop(38), -1);
    EXPECT_THAT(Sounds(), ElementsAre(6));

    // 0 means only that a window opened; here it is the message, not the purchase dialog. The
    // caller steps it in the same way: -1 while it is open, -2 once it has ended.
    EXPECT_EQ(OpenSkillProgramDevelop(0), 0);
    EXPECT_TRUE(Windows().IsCurrent(kSkillProgramMessageWindow)) << "lack of funds";
    EXPECT_EQ(StepSkillProgramDevelopDialog(), -1);
    // Pressed and cleared by hand, because Frame() would step the whole scene and not the dialog
    // alone.
    Press(kActionOk);
    EXPECT_EQ(StepSkillProgramDevelopDialog(), -2);
    ClearInput();

    GetGameProgress().chips = 1000;
    EXPECT_EQ(OpenSkillProgramDevelop(18), 0);
    ASSERT_TRUE(Windows().IsShown(kSkillProgramDevelopWindow));
    EXPECT_EQ(Info().maximumCount, 20) << "1000 TacP buy twenty programs of 50";
    EXPECT_EQ(StepSkillProgramDevelopDialog(), -1);
    Press(kActionOk);
    EXPECT_EQ(StepSkillProgramDevelopDialog(), -2);
    ClearInput();
    // The count was left at 1, so one program is bought: 1000 - 50 = 950.
    EXPECT_EQ(Entry(18).stock, 1);
    EXPECT_EQ(GetGameProgress().chips, 950);
    EXPECT_FALSE(Windows().IsShown(kSkillProgramDevelopWindow));
    // Opened alone, the dialog has no list to return to, so no window is current after it ends.
    EXPECT_EQ(Windows().Current(), -1);
}

}  // namespace
