// The pilot transfer over demo roster units in army squads: who may board a robot, the previewed exchange and its
// undo, a refused exchange, and the flow's pilot cycling and backing out driven by the player's keys.
#include "unitdev/scenes/pilot_transfer.h"

#include "app/input/input_actions.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/progress_display.h"
#include "data/records/group_record.h"
#include "data/records/master_rows.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "data/spirit_info_helper.h"
#include "data/squads/tag_dun.h"
#include "rules/robots/robot_values.h"
#include "save/stage/stage_state.h"
#include "support/world_fixture.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/disp_dialog.h"
#include "intermission/topmenu/top_scene.h"
#include "unitdev/lists/list_openers.h"
#include "unitdev/status/status_screen.h"

#include <cstring>
#include <vector>

namespace {

using vela::mt::Coordinator;

// A robot class that the boarding rules let pilots of other categories take.
constexpr uint8_t kBoardingClass = 3;
// Bit 19 of the 64-bit pilot definition flags. SetUp sets it next to kRobotFixed and kGroupPlaced,
// and the list tests need all three on a unit.
constexpr uint64_t kFixedPilot = 0x80000;
constexpr uint32_t kGroupPlaced = 1u << 20;

// Counts the stage change entries in use; an entry of kind 0 is a free one. SetUp clears the stage
// state, so a result of 0 means that nothing in the test noted a change.
int CountStageChanges() {
    int n = 0;
    for (const StageChangeEntry& entry : GetStageState().changes) n += entry.kind != 0 ? 1 : 0;
    return n;
}

// Sets up three units, each in its own squad: `robot` is the one being served, `first` and
// `second` are the only units prepared to board it. The transfer keeps its state in static
// objects, so SetUp and TearDown have to reset what the flow touched, or one test would leak into
// the next.
class PilotTransferTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // With the cursor memory off, a list does not depend on rows stored by an earlier test;
        // only the cursor memory test turns it on.
        SetCursorMemoryOption(0);
        GetStageState().Clear();
        // The static windows may still point at lists of an earlier test.
        for (KZT_UIT_SF_ListWindow* window : {GetRobotListWindow(), GetPilotListWindow()}) window->units = nullptr;
        robot = Register(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId, 1);
        first = Register(0x03800004, contentkit::kDemoPairPilotId, 2);
        second = Register(0x08A0030F, contentkit::kDemoSecondPairPilotId, 3);
        ASSERT_TRUE(robot != nullptr && first != nullptr && second != nullptr);
        // The class number doubles as a bit position: class 3 goes with flag bit 3 (value 8) on
        // the two candidates' pilots. Both lines use kBoardingClass so that they stay in step.
        robot->robot->definition->robotClass = kBoardingClass;
        for (Coordinator* unit : {first, second}) unit->pilot->definition->flags |= uint64_t{1} << kBoardingClass;
        for (Coordinator* unit : {robot, first, second}) {
            // The transfer lists show the player's own placed units: fixed robot and pilot, placed group record.
            unit->robot->definition->flags |= kRobotFixed;
            unit->pilot->definition->flags |= kFixedPilot;
            unit->GetGroupRecord()->flagsWord |= kGroupPlaced;
        }
    }
    // The order matters: windows are closed and unbound first, while the lists they point at still
    // hold their units. The world is a member and so is destroyed only after this method, which is
    // why objects in its allocations can still be released here.
    void TearDown() override {
        // The static windows outlive the test's lists: closed and unbound.
        for (KZT_UIT_SF_ListWindow* window : {GetRobotListWindow(), GetPilotListWindow()}) {
            window->Close(0);
            window->units = nullptr;
        }
        PilotTransferState& s = GetPilotTransferState();
        DestroyOkButtonWindow(s.okButton);  // a confirmation left open
        s.pilotList.Clear();
        // This may point at the fixture's own `robots`, which dies with the test while the
        // transfer state lives on.
        s.robotList = nullptr;
        s.undoFirst = s.undoSecond = nullptr;
        s.servedRobot = nullptr;
        ResetStatusScreen();
        KZT_SpiritInfoHelper::DestroyInstance();  // it lives in the world's registered allocations
        ImTopScene::State().lists[0].Clear();
        // The next test starts from this state, since SetUp does not set it.
        s.state = kTransferChoosingRobot;
        robots.Clear();
        GetStageState().Clear();
        DialogFixture::TearDown();
    }

    // Registers a unit, puts it in squad `squad` and recomputes its parameters. Squad numbers
    // start at 1 and must not pass 3, because the squad is stored at `squad - 1`. Returns null
    // when either the unit or its squad cannot be made, which SetUp asserts against.
    Coordinator* Register(int32_t robotId, int32_t pilotId, int32_t squad) {
        Coordinator* unit = world.RegisterRosterUnit(robotId, pilotId, 0);
        if (unit == nullptr) return nullptr;
        squads[squad - 1] = world.PutInSquad(unit, 4, squad);
        if (squads[squad - 1] == nullptr) return nullptr;
        RecomputeParameters(unit, kRecomputeAll);
        return unit;
    }
    // The robot list holding the robot, opened as the transfer opens it.
    void OpenRobotList() {
        // Emptied first so that opening the list again still leaves exactly one entry, at index 0.
        robots.Clear();
        robots.Append(robot);
        GetPilotTransferState().robotList = &robots;
        OpenTransferRobotList(&robots, nullptr);
    }
    // The robot list opened, the robot chosen and its first candidate previewed: true when the confirmation shows
    // with `candidates` candidates.
    bool PreviewFirstCandidate(int32_t candidates) {
        // The refresh comes first because it recounts the candidates and updates what
        // HasTransferCandidates reports; a count other than the expected one stops before any
        // window opens.
        if (RefreshTransferFlag(robot, nullptr) != candidates) return false;
        OpenRobotList();
        // Choosing the robot leads to the pilot list, and the Ok frame after it takes the first
        // pilot there and previews the exchange.
        ChooseTransferRobot(0, true);
        Frame(kActionOk);
        const PilotTransferState& s = GetPilotTransferState();
        return s.state == kTransferConfirming && s.pilotList.Count() == candidates;
    }
    // Runs one frame of the flow with at most one key. The input is cleared afterwards so that the
    // key is not seen again by the next frame; -1 presses nothing, while 0 would still count as an
    // action.
    int Frame(int action = -1) {
        if (action >= 0) Press(action);
        const int result = RunPilotTransfer();
        ClearInput();
        return result;
    }

    testsupport::World world;
    CoordinatorListMng robots;
    Coordinator* robot = nullptr;
    Coordinator* first = nullptr;
    Coordinator* second = nullptr;
    // Indexed by registration order: 0 for `robot`, 1 for `first`, 2 for `second`.
    rask::mt::TagDun* squads[3] = {};
};

TEST_F(PilotTransferTest, CandidatesAreTheAvailableBoardersWithAnotherPilot) {
    // Three units are registered but the count is 2, as the robot's own unit is no candidate.
    EXPECT_EQ(RefreshTransferFlag(robot, nullptr), 2);
    EXPECT_TRUE(HasTransferCandidates(robot->robot));

    // Squads marked unavailable take their units out of the candidates.
    for (rask::mt::TagDun* squad : {squads[1], squads[2]}) squad->State().stateFlags |= 0x40;
    // The flag change takes effect through this new refresh, which recounts from 2 to 0.
    EXPECT_EQ(RefreshTransferFlag(robot, nullptr), 0);
    EXPECT_FALSE(HasTransferCandidates(robot->robot));

    OpenRobotList();
    // Drops the cues requested so far, so that the last check sees the refusal alone.
    Cues();
    // Passing false takes the refusal path; the other tests pass true and land in the pilot list.
    ChooseTransferRobot(0, false);
    EXPECT_EQ(GetPilotTransferState().state, kTransferRobotRefused);
    EXPECT_EQ(Cues(), std::vector<int>{dialoginput::kCueRefuse});
}

TEST_F(PilotTransferTest, ThePreviewIsUndoneByteForByte) {
    const PilotObject* robotPilot = robot->pilot;
    const PilotObject* firstPilot = first->pilot;
    // Copies by value, not pointers: the exchange may write into these records in place, and a
    // pointer would then compare the data with itself.
    PilotData robotPilotBytes = *robot->pilot->data;
    PilotData firstPilotBytes = *first->pilot->data;
    RobotData robotBytes = *robot->robot->data;
    RobotData firstRobotBytes = *first->robot->data;

    ExchangePilots(first, robot);
    // Checked before the undo, since an exchange that did nothing would also pass every comparison
    // below.
    ASSERT_EQ(Coordinator::GetPilotId(robot), contentkit::kDemoPairPilotId) << "the robot flown by the candidate";
    ASSERT_EQ(Coordinator::GetPilotId(first), contentkit::kDemoFirstPilotId);
    RevertPreviewExchange();

    EXPECT_EQ(robot->pilot, robotPilot);
    EXPECT_EQ(first->pilot, firstPilot);
    // Comparing whole records also covers fields added later, without changing the test.
    EXPECT_EQ(std::memcmp(&robotPilotBytes, robot->pilot->data, sizeof(PilotData)), 0);
    EXPECT_EQ(std::memcmp(&firstPilotBytes, first->pilot->data, sizeof(PilotData)), 0);
    EXPECT_EQ(std::memcmp(&robotBytes, robot->robot->data, sizeof(RobotData)), 0);
    EXPECT_EQ(std::memcmp(&firstRobotBytes, first->robot->data, sizeof(RobotData)), 0);
    EXPECT_EQ(CountStageChanges(), 0) << "a pilot swap and its undo change no pilot of the stage";
}

TEST_F(PilotTransferTest, ARefusedExchangeChangesNothingAndNotesNoPilotChange) {
    RobotObject* own = first->robot;
    first->robot = robot->robot;  // one robot object in two units: the data model refuses
    ExchangePilots(first, robot);
    // The borrowed robot object is handed back before the checks, so that they and TearDown see
    // two separate units again.
    first->robot = own;
    EXPECT_EQ(Coordinator::GetPilotId(robot), contentkit::kDemoFirstPilotId);
    EXPECT_EQ(Coordinator::GetPilotId(first), contentkit::kDemoPairPilotId);
    EXPECT_EQ(CountStageChanges(), 0);
}

TEST_F(PilotTransferTest, NextWrapsPastTheLastCandidateAndCancelRestoresTheUnits) {
    ASSERT_EQ(RefreshTransferFlag(robot, nullptr), 2);
    OpenRobotList();
    PilotTransferState& s = GetPilotTransferState();
    ChooseTransferRobot(0, true);
    ASSERT_EQ(s.state, kTransferChoosingPilot);
    ASSERT_EQ(s.pilotList.Count(), 2);
    // The list order is noted before anything is previewed, to tell later which unit the cursor
    // should be on.
    Coordinator* shown[2] = {static_cast<Coordinator*>(s.pilotList.GetAt(0)),
                             static_cast<Coordinator*>(s.pilotList.GetAt(1))};
    // Read before the Ok frame, because the preview already changes the pilot on the real unit.
    const int32_t robotPilotId = Coordinator::GetPilotId(robot);

    Frame(kActionOk);
    ASSERT_EQ(s.state, kTransferConfirming);
    EXPECT_EQ(s.pilotIndex, 0);
    Cues();
    Frame(kActionNext);
    EXPECT_EQ(s.pilotIndex, 1);
    EXPECT_EQ(Cues(), std::vector<int>{dialoginput::kCueCursor});
    Frame(kActionNext);
    EXPECT_EQ(s.pilotIndex, 0) << "past the last candidate to the first";
    Frame(kActionPrevious);
    EXPECT_EQ(s.pilotIndex, 1) << "before the first to the last";

    Frame(kActionCancel);
    EXPECT_EQ(s.state, kTransferChoosingPilot);
    EXPECT_EQ(Coordinator::GetPilotId(robot), robotPilotId) << "the preview undone";
    // The index went 0, 1, 0, 1, so the last preview was the second candidate and the cursor has
    // to be on shown[1], not on the first row.
    EXPECT_EQ(GetPilotListWindow()->GetCurrentUnit(), shown[1]) << "the pilot list on the pilot just previewed";
    EXPECT_EQ(GetPilotTransferState().okButton, nullptr);
}

TEST_F(PilotTransferTest, AConfirmedTransferKeepsThePilotAndReturnsToTheServedRobot) {
    ASSERT_TRUE(PreviewFirstCandidate(2));
    PilotTransferState& s = GetPilotTransferState();
    // Taken while the preview is in place; finding the same id after Ok shows that confirming does
    // not run the undo that Cancel does.
    const int32_t previewed = Coordinator::GetPilotId(robot);
    Cues();
    Frame(kActionOk);
    EXPECT_EQ(s.state, kTransferChoosingRobot);
    EXPECT_EQ(Cues(), std::vector<int>{dialoginput::kCueDecide});
    EXPECT_EQ(Coordinator::GetPilotId(robot), previewed) << "the exchange kept";
    EXPECT_EQ(GetRobotListWindow()->GetCurrentUnit(), robot) << "the rebuilt list's cursor on the robot served";
    EXPECT_EQ(s.okButton, nullptr);
}

TEST_F(PilotTransferTest, ARefusedRobotShowsTheCautionUntilItIsAnswered) {
    squads[1]->State().stateFlags |= 0x40;
    squads[2]->State().stateFlags |= 0x40;
    ASSERT_EQ(RefreshTransferFlag(robot, nullptr), 0);
    OpenRobotList();
    PilotTransferState& s = GetPilotTransferState();
    // Here the key goes through the flow, so the frame itself has to find that the robot has no
    // candidates.
    Frame(kActionOk);
    ASSERT_EQ(s.state, kTransferRobotRefused);
    Frame();
    EXPECT_EQ(s.state, kTransferRobotRefused) << "the caution stays until answered";
    Frame(kActionOk);
    EXPECT_EQ(s.state, kTransferChoosingRobot);
}

TEST_F(PilotTransferTest, ASingleCandidateCyclesOntoItselfWithoutACue) {
    // Only `first` remains, so stepping on from index 0 wraps straight back to 0.
    squads[2]->State().stateFlags |= 0x40;
    ASSERT_TRUE(PreviewFirstCandidate(1));
    PilotTransferState& s = GetPilotTransferState();
    Cues();
    Frame(kActionNext);
    EXPECT_EQ(s.pilotIndex, 0);
    EXPECT_TRUE(Cues().empty());
    EXPECT_EQ(s.state, kTransferConfirming);
}

TEST_F(PilotTransferTest, TheRobotPanelBesideThePilotListDrawsOverTheDemoSkin) {
    KZT_Skin* skin = BindDemoSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(LayoutCallbacks(skin, "KZFK_List_Nosekae2"), (std::vector<int>{1, 2}));
    ASSERT_TRUE(PreviewFirstCandidate(2));
    Frame(kActionCancel);  // back to the pilot list, whose frames draw the panel
    PilotTransferState& s = GetPilotTransferState();
    ASSERT_EQ(s.state, kTransferChoosingPilot);
    // These frames check that drawing runs and leaves the state alone; nothing drawn is compared.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(s.state, kTransferChoosingPilot);
}

TEST_F(PilotTransferTest, TheTransferOpensOnTheArmyAndEndsWithCancel) {
    // The transfer builds its own list in the top scene's state here, so the fixture's `robots`
    // stays unused.
    OpenPilotTransfer();
    CoordinatorListMng* list = GetRobotListWindow()->units;
    ASSERT_EQ(list, &ImTopScene::State().lists[0]);
    // Both bounds are checked so that only a position inside the list passes, whatever IndexOf
    // gives for a missing unit.
    EXPECT_GE(list->IndexOf(robot), 0);
    EXPECT_LT(list->IndexOf(robot), list->Count());
    EXPECT_TRUE(HasTransferCandidates(robot->robot)) << "the flags recomputed by the build";
    Press(kActionCancel);
    // Stepped directly instead of through Frame, hence the ClearInput by hand. Here -1 means the
    // end, while a Frame result of -1 in the status test goes with a screen still open.
    EXPECT_EQ(StepPilotTransfer(), -1) << "the transfer has ended";
    ClearInput();
}

TEST_F(PilotTransferTest, Special2ShowsTheRobotsStatusUntilItCloses) {
    OpenRobotList();
    PilotTransferState& s = GetPilotTransferState();
    Cues();
    Frame(kActionSpecial2);
    EXPECT_EQ(s.state, kTransferStatusOpen);
    EXPECT_EQ(GetStatusScreenState().chosen, robot);
    EXPECT_EQ(GetStatusScreenMode(), kStatusModeRobot);
    EXPECT_EQ(Cues(), std::vector<int>{dialoginput::kCueDecide}) << "one cue: the list's own choice is silent";
    EXPECT_EQ(Frame(), -1) << "the status screen still open";
    EXPECT_EQ(s.state, kTransferStatusOpen);
    EXPECT_EQ(Frame(kActionCancel), GetRobotListWindow()->units->IndexOf(robot)) << "Cancel closes it on the robot";
    EXPECT_EQ(s.state, kTransferChoosingRobot);
}

TEST_F(PilotTransferTest, ANoCycleRobotIgnoresPreviousAndNext) {
    robot->robot->definition->robotId = 0x08300004;  // a kind that allows no stepping between candidates
    ASSERT_TRUE(IsNoCycleRobot(robot));
    // Two candidates are present, so the ignored keys below come from the robot's kind and not
    // from a lack of pilots.
    ASSERT_TRUE(PreviewFirstCandidate(2));
    PilotTransferState& s = GetPilotTransferState();
    const int32_t previewed = Coordinator::GetPilotId(robot);
    Cues();
    Frame(kActionNext);
    Frame(kActionPrevious);
    EXPECT_EQ(s.pilotIndex, 0);
    EXPECT_EQ(Coordinator::GetPilotId(robot), previewed);
    EXPECT_TRUE(Cues().empty());
}

TEST_F(PilotTransferTest, EachListRemembersItsCursorUnderItsOwnIdAndTheTransfers) {
    SetCursorMemoryOption(1);
    // Rows stored earlier would satisfy the checks below, so all four ids start empty: 13 and 0
    // for the robot list, 14 and 1 for the pilot list.
    for (int32_t id : {0, 1, 13, 14}) ClearListCursorMemory(id);
    ASSERT_EQ(RefreshTransferFlag(robot, nullptr), 2);
    OpenRobotList();
    KZT_UIT_SF_ListWindow* robots = GetRobotListWindow();
    Frame(kActionNext);
    // The row must differ from the starting row 0, or the comparisons could pass with nothing
    // remembered.
    ASSERT_NE(robots->sortRow, 0) << "the robot list has a second sort row";
    // The robot list's own id is 13; the transfer steps it under 0.
    EXPECT_EQ(ReadListCursorMemory(13).sortRow, robots->sortRow);
    EXPECT_EQ(ReadListCursorMemory(0).sortRow, robots->sortRow);

    Frame(kActionOk);
    ASSERT_EQ(GetPilotTransferState().state, kTransferChoosingPilot);
    KZT_UIT_SF_ListWindow* pilots = GetPilotListWindow();
    Frame(kActionNext);
    const int32_t pilotRow = pilots->sortRow;
    ASSERT_NE(pilotRow, 0) << "the pilot list has a second sort row";
    EXPECT_EQ(ReadListCursorMemory(14).sortRow, pilotRow);
    EXPECT_EQ(ReadListCursorMemory(1).sortRow, pilotRow);

    // Backing out and choosing the robot again opens the pilot list on the remembered row.
    Frame(kActionCancel);
    ASSERT_EQ(GetPilotTransferState().state, kTransferChoosingRobot);
    Frame(kActionOk);
    ASSERT_EQ(GetPilotTransferState().state, kTransferChoosingPilot);
    EXPECT_EQ(pilots->sortRow, pilotRow);
    // The option outlives the test, so it is switched off again.
    SetCursorMemoryOption(0);
}

}  // namespace
