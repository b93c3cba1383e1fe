// The sortie flows' chains over fake windows: which task each window result leads to in the robot and the mother
// flow, the question dialog's answers, the map view's way back, the notice and the quick save returning to the
// menu, and the launch that waits for the squads' entry and then tears the whole flow down in the same step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/onmap/map_grid.h"
#include "script/entry/appear_queue.h"
#include "support/world_fixture.h"
#include "unitdev/sortie/sortie_context.h"
#include "unitdev/sortie/sortie_flow.h"

namespace {

using rask::mt::TagDun;

// What the fake windows answer next (each answer is used once, then they report nothing again) and what they saw.
struct FakeWindows {
    // In the fields that default to -1, that value means the player has done nothing yet, so a
    // window left alone keeps its task current.
    int32_t menu = -1;
    bool start = false;
    int32_t list = -1;
    int32_t question = -1;
    int32_t prepare = -1;
    int32_t motherMenu = -1;
    // Unlike the answers, notice, saving and entering are not used up by being read. They describe
    // something still going on and hold until a test changes them.
    int32_t notice = 1;
    bool saving = true;
    // The map view's idle value is 0, not -1; 1 confirms the map and 2 cancels it.
    int32_t mapView = 0;
    bool entering = true;
    // Call names in the order they came in. Tests clear the list before a step to see only what
    // that step did.
    std::vector<std::string> calls;
    std::vector<PlayerPlacementRecord> placed;
};

// The fake operations are lambdas without captures, so they reach their state through this one
// static object.
FakeWindows& Fake() {
    static FakeWindows fake;
    return fake;
}

// Hands out an answer once and puts the idle value back. With menu set to 4, the first step gets 4
// and the next one -1, so one key press cannot act in two frames.
int32_t Take(int32_t& answer, int32_t idle) {
    const int32_t value = answer;
    answer = idle;
    return value;
}

void Note(const char* call) { Fake().calls.emplace_back(call); }

// Has to run before a flow is started, since starting one already opens windows. The operations
// stay replaced until ResetSortieWindowOps.
void InstallFakeWindows() {
    Fake() = FakeWindows{};
    SortieWindowOps& ops = GetSortieWindowOps();
    ops.openCommandMenu = [](int32_t) { Note("openCommandMenu"); };
    ops.setFilledCount = [](int32_t) {};
    ops.stepCommandMenu = [] { return Take(Fake().menu, -1); };
    ops.drawCommandMenu = [] {};
    ops.releaseCommandMenu = [] { Note("releaseCommandMenu"); };
    ops.startTriggered = [] { return std::exchange(Fake().start, false); };
    ops.openRobotList = [](TagListMng*, int32_t) { Note("openRobotList"); };
    ops.openMotherList = [](TagListMng*, int32_t) { Note("openMotherList"); };
    // Both lists note the same name, so a test can ask whether the list took input without naming
    // the flow.
    ops.stepRobotList = [] {
        Note("stepList");
        return Take(Fake().list, -1);
    };
    ops.stepMotherList = [] {
        Note("stepList");
        return Take(Fake().list, -1);
    };
    ops.drawRobotList = [] {};
    ops.drawMotherList = [] {};
    ops.refreshListPage = [] { Note("refreshListPage"); };
    ops.resetListCursor = [] { Note("resetListCursor"); };
    ops.restoreListOrder = [] { Note("restoreListOrder"); };
    ops.storeSelection = [](SortieContext&) { Note("storeSelection"); };
    ops.loadSelection = [](SortieContext&) { Note("loadSelection"); };
    // The return type is spelled out because a bare nullptr would give the lambda the type
    // std::nullptr_t. The mother flow has to cope with no unit at the cursor.
    ops.unitAtCursor = []() -> vela::mt::Coordinator* {
        Note("unitAtCursor");
        return nullptr;
    };
    ops.openQuestion = [](int32_t parameter) { Note(parameter == 0 ? "openQuestionA" : "openQuestionB"); };
    ops.pollQuestion = [] { return Take(Fake().question, -1); };
    ops.drawQuestion = [] {};
    ops.openPrepareMenu = [] { Note("openPrepareMenu"); };
    ops.stepPrepareMenu = [] { return Take(Fake().prepare, -1); };
    ops.openMotherMenu = [] { Note("openMotherMenu"); };
    ops.stepMotherMenu = [] { return Take(Fake().motherMenu, -1); };
    ops.drawSubMenu = [] {};
    ops.runOperationBuild = [] { Note("runOperationBuild"); };
    ops.openNotice = [] { Note("openNotice"); };
    ops.updateNotice = [] { return Fake().notice; };
    ops.drawNotice = [] {};
    ops.startQuickSave = [] { Note("startQuickSave"); };
    ops.quickSaveRunning = [] { return Fake().saving; };
    ops.openMapView = [](UnitSlotArray*) { Note("openMapView"); };
    ops.stepMapView = [] { return Take(Fake().mapView, 0); };
    ops.closeMapView = [] { Note("closeMapView"); };
    // Copies the records, because a span does not own them and the tests read them after the step
    // has returned.
    ops.placeSquads = [](std::span<const PlayerPlacementRecord> records) {
        Fake().placed.assign(records.begin(), records.end());
    };
    ops.entryRunning = [] { return Fake().entering; };
    ops.finishPlacement = [] { Note("finishPlacement"); };
}

// Tells whether the call came at least once since the list was last cleared; it says nothing about
// how often or in what order.
bool Called(const char* call) {
    const std::vector<std::string>& calls = Fake().calls;
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Runs the real flow code with one squad in roster slot 0 and two start positions, while the fake
// windows stand for the player.
class SortieFlowTest : public testing::Test {
protected:
    void SetUp() override {
        ResetMapCellGrid(20, 20);
        rask::mt::BuildPlayerTags();
        InstallFakeWindows();
        squad_ = RosterSquad(0);
        ASSERT_NE(squad_, nullptr);
        // These values come back in the placement record that the launch test checks.
        setup_.placementValue = 7;
        setup_.layerMode = 1;
        setup_.willOp = 1;
        setup_.willValue = 5;
        setup_.spOp = 4;
        setup_.spValue = 0;
        // The fields are flag, value, x, y and mode: an unconditional position at (3,4) with mode
        // 2.
        setup_.positions[0] = SortiePosition{-1, -1, 3, 4, 2};
        setup_.positions[1] = SortiePosition{-1, -1, 6, 6, 0};
        setup_.positionCount = 2;
    }
    void TearDown() override {
        // Run whatever flow is left to its launch and end, so that the next test starts without one.
        for (int frame = 0; frame < 20 && GetSortieFlowContext() != nullptr; ++frame) {
            // Start does nothing without an assigned squad, so one is put in place in case the
            // test left none.
            if (GetSortieFlowContext()->slots.GetAt(0) == nullptr) AssignSquad();
            FakeWindows& fake = Fake();
            // The answers are given again in every frame, since reading uses them up. Together
            // they push any task towards the launch: windows close, and the question and the map
            // are confirmed.
            fake.start = true;
            fake.list = kSortieListConfirmed;
            fake.question = 0;
            fake.prepare = kSortieWindowLeft;
            fake.motherMenu = kSortieWindowLeft;
            fake.notice = 0;
            fake.saving = false;
            fake.mapView = 1;
            fake.entering = false;
            // Both flows are stepped because the clean-up does not know which one the test
            // started.
            StepRobotSortie();
            StepMotherSortie();
        }
        // The frame limit turns a stuck flow into a failure here instead of an endless loop.
        EXPECT_EQ(GetSortieFlowContext(), nullptr);
        // The real operations come back only after the flow has ended, because tearing it down
        // still calls the window operations.
        ResetSortieWindowOps();
        FreeAppearQueue();
        ResetMapCellGrid(0, 0);
    }

    TagDun* RosterSquad(int32_t slot) {
        vela::mt::Coordinator* unit = world_.RegisterRosterUnit(contentkit::kDemoFirstRobotId,
                                                                contentkit::kDemoFirstPilotId, 0);
        TagDun* tag = rask::mt::GetTagBySlotIndex(slot);
        if (unit == nullptr || tag == nullptr || !tag->SetSlotUnit(unit)) return nullptr;
        return tag;
    }
    // One robot-flow frame; the task current afterwards (-1 once the flow has ended).
    static int32_t Robot() {
        // The step's own result is dropped here. Tests that need it call StepRobotSortie directly:
        // 0 while the flow still blocks, 1 once nothing does.
        StepRobotSortie();
        return GetSortieFlowCurrentTask();
    }
    static int32_t Mother() {
        StepMotherSortie();
        return GetSortieFlowCurrentTask();
    }
    // Needs a running flow, as there is no context without one. Slot 0 is the position at (3,4).
    void AssignSquad() { GetSortieFlowContext()->slots.Assign(0, squad_); }

    testsupport::World world_;
    TagDun* squad_ = nullptr;
    SortieSetup setup_;
};

TEST_F(SortieFlowTest, StartLaunchesAtOnceOnlyWithASquadAssigned) {
    // The second argument 0 starts with an empty assignment; 1 resumes from the stored one.
    StartRobotSortie(setup_, 0);
    EXPECT_TRUE(Called("openCommandMenu"));
    EXPECT_TRUE(Called("runOperationBuild")) << "the operation task's set-up runs when the chain is built";
    EXPECT_TRUE(Called("openRobotList"));
    Fake().start = true;
    EXPECT_EQ(Robot(), kRobotMenuTask) << "no squad assigned: Start does nothing";
    AssignSquad();
    // Set again because the fake gives each key press only once.
    Fake().start = true;
    EXPECT_EQ(Robot(), kRobotLaunchTask) << "straight to the launch, without the question";
}

TEST_F(SortieFlowTest, TheMenuItemsLeadToTheirTasksAndEachClosedTaskBackToTheMenu) {
    struct Case {
        int32_t item;
        int32_t task;
        const char* entered;
    };
    const Case cases[] = {
        {4, kRobotListTask, "refreshListPage"}, {5, kRobotReadyTask, "openPrepareMenu"},
        {6, kRobotOperateTask, "openNotice"},   {7, kRobotMapTask, "openMapView"},
        {8, kRobotQuickSaveTask, "startQuickSave"},
    };
    for (const Case& c : cases) {
        // Starting again replaces the flow that the previous case left inside a task, so each case
        // begins at the menu.
        StartRobotSortie(setup_, 0);
        // Starting the flow opens windows too. Clearing here makes sure that the noted call comes
        // from choosing the item.
        Fake().calls.clear();
        Fake().menu = c.item;
        EXPECT_EQ(Robot(), c.task) << "item " << c.item;
        EXPECT_TRUE(Called(c.entered)) << "item " << c.item;
    }
    // Each of the closing tasks goes back to the menu.
    StartRobotSortie(setup_, 0);
    Fake().menu = 5;
    Robot();
    // The first step entered the task; this one finds the prepare menu open without an answer and
    // stays.
    EXPECT_EQ(Robot(), kRobotReadyTask);
    Fake().prepare = kSortieWindowLeft;
    EXPECT_EQ(Robot(), kRobotMenuTask);
    Fake().menu = 6;
    Robot();
    EXPECT_EQ(Robot(), kRobotOperateTask) << "the notice waits";
    Fake().notice = 0;
    EXPECT_EQ(Robot(), kRobotMenuTask);
    // Assigned before the save so that the stored table has a squad to show.
    AssignSquad();
    Fake().menu = 8;
    EXPECT_EQ(Robot(), kRobotQuickSaveTask);
    // Both slots are stored, the empty one included, so the count is that of the positions and not
    // of the squads.
    EXPECT_EQ(GetSortieStateTable().count, 2) << "the assignment is stored before the save";
    EXPECT_EQ(GetSortieStateTable().entries[0].slotIndex, 0);
    EXPECT_EQ(Robot(), kRobotQuickSaveTask) << "the save runs";
    Fake().saving = false;
    EXPECT_EQ(Robot(), kRobotMenuTask);
}

TEST_F(SortieFlowTest, TheQuestionsAnswersAfterTheListIsConfirmed) {
    struct Case {
        int32_t answer;
        int32_t task;
    };
    // Answer 0 launches, 1 opens the map and 3 goes to the menu, while 2 and -2 close the question
    // and stay in the list.
    const Case cases[] = {{0, kRobotLaunchTask}, {1, kRobotMapTask}, {3, kRobotMenuTask}, {2, kRobotListTask},
                          {-2, kRobotListTask}};
    for (const Case& c : cases) {
        StartRobotSortie(setup_, 0);
        Fake().menu = 4;
        Robot();
        Fake().calls.clear();
        Fake().list = kSortieListConfirmed;
        // Confirming the list does not change the task: the question opens on top of it, and its
        // answer is read in the next step.
        EXPECT_EQ(Robot(), kRobotListTask);
        EXPECT_TRUE(Called("storeSelection")) << "the selections are taken before the question";
        Fake().calls.clear();
        Fake().question = c.answer;
        // The selection is faked, so no squad is assigned here. Answer 0 launches all the same,
        // unlike Start, which checks for one.
        EXPECT_EQ(Robot(), c.task) << "answer " << c.answer;
        if (c.task != kRobotListTask) continue;
        Fake().calls.clear();
        // This step shows that the question is really gone, as the list is stepped again.
        Robot();
        EXPECT_TRUE(Called("stepList")) << "cancelled: the list takes input again";
    }
    StartRobotSortie(setup_, 0);
    Fake().menu = 4;
    Robot();
    Fake().list = kSortieWindowLeft;
    Fake().calls.clear();
    EXPECT_EQ(Robot(), kRobotMenuTask) << "the list cancelled";
    EXPECT_TRUE(Called("storeSelection"));
}

TEST_F(SortieFlowTest, TheMapViewGoesBackToTheTaskItCameFromOrLaunches) {
    StartRobotSortie(setup_, 0);
    Fake().menu = 7;
    EXPECT_EQ(Robot(), kRobotMapTask);
    Fake().calls.clear();
    Fake().mapView = 2;
    EXPECT_EQ(Robot(), kRobotMenuTask) << "cancelled from the menu";
    EXPECT_TRUE(Called("closeMapView"));
    // The map view works on the slots and not on the list, so the list has to be brought up to
    // date on the way out.
    EXPECT_TRUE(Called("loadSelection")) << "leaving the map pushes the assignment into the list";

    Fake().menu = 4;
    // Three steps lead to the map this way: the menu item opens the list, confirming it opens the
    // question, and answer 1 opens the map.
    Robot();
    Fake().list = kSortieListConfirmed;
    Robot();
    Fake().question = 1;
    EXPECT_EQ(Robot(), kRobotMapTask);
    Fake().mapView = 2;
    EXPECT_EQ(Robot(), kRobotListTask) << "cancelled: back to the list it came from";
    // The question does not survive the visit to the map, so the list has to be confirmed again to
    // get back there.
    Fake().list = kSortieListConfirmed;
    Robot();
    Fake().question = 1;
    Robot();
    Fake().mapView = 1;
    EXPECT_EQ(Robot(), kRobotLaunchTask) << "confirmed";
}

TEST_F(SortieFlowTest, TheLaunchWaitsForTheEntryThenEndsEverythingInTheSameStep) {
    StartRobotSortie(setup_, 0);
    EXPECT_EQ(GetEventViewRecord().sortiePreparing, 1) << "a save from here on resumes the preparation";
    AssignSquad();
    Fake().start = true;
    EXPECT_EQ(Robot(), kRobotLaunchTask);
    // The records are handed over on entering the launch. There are two slots but only one squad,
    // so empty slots give no record.
    ASSERT_EQ(Fake().placed.size(), 1u);
    const PlayerPlacementRecord& record = Fake().placed[0];
    EXPECT_EQ(record.placementValue, 7);
    EXPECT_EQ(record.slotIndex, 0);
    EXPECT_EQ(record.x, 3);
    EXPECT_EQ(record.y, 4);
    EXPECT_EQ(record.layerMode, 1);
    // The position's mode ends up as the record's mapMode; the placement value, layer mode and
    // adjustments come from the setup.
    EXPECT_EQ(record.mapMode, 2);
    EXPECT_EQ(record.willOp, 1);
    EXPECT_EQ(record.willValue, 5);
    EXPECT_EQ(record.spOp, 4);
    // Returns 0 for as long as the entry runs, and the context has to stay alive until then.
    EXPECT_EQ(StepRobotSortie(), 0) << "the squads' entry runs";
    EXPECT_NE(GetSortieFlowContext(), nullptr);
    Fake().entering = false;
    Fake().calls.clear();
    // One step finishes the placement, releases the windows and deletes the context, so the caller
    // is not blocked for another frame.
    EXPECT_EQ(StepRobotSortie(), 1);
    EXPECT_TRUE(Called("finishPlacement"));
    EXPECT_TRUE(Called("releaseCommandMenu"));
    EXPECT_EQ(GetSortieFlowContext(), nullptr);
    EXPECT_EQ(GetSortieFlowCurrentTask(), -1);
    EXPECT_EQ(GetEventViewRecord().sortiePreparing, 0) << "a save after the launch does not";
    // Stepping without a flow is allowed and reports 1, so a caller may go on polling after the
    // end.
    EXPECT_EQ(StepRobotSortie(), 1) << "no flow: nothing blocks";
}

TEST_F(SortieFlowTest, AnAbandonedFlowIsTornDownWithoutALaunch) {
    StartRobotSortie(setup_, 0);
    // With a squad assigned a launch would have been possible, so the empty placement list below
    // is due to the abandoning.
    AssignSquad();
    AbandonSortieFlow();
    EXPECT_EQ(GetSortieFlowContext(), nullptr);
    EXPECT_EQ(GetSortieFlowCurrentTask(), -1);
    EXPECT_TRUE(Called("releaseCommandMenu"));
    EXPECT_TRUE(Fake().placed.empty()) << "nothing launched";
    EXPECT_EQ(GetEventViewRecord().sortiePreparing, 0);
    EXPECT_EQ(StepRobotSortie(), 1) << "nothing blocks";
}

TEST_F(SortieFlowTest, AResumedFlowShowsTheStoredAssignmentInTheList) {
    GetSortieStateTable() = SortieStateTable{};
    GetSortieStateTable().count = 2;
    // Slot 0 is stored as empty (-1) and slot 1 with roster index 0, so the squad must turn up in
    // the second slot and not in the first.
    GetSortieStateTable().entries[0] = SortieStateEntry{3, 4, 2, 0, -1};
    GetSortieStateTable().entries[1] = SortieStateEntry{6, 6, 0, 0, 0};
    // With 1 the flow takes over the stored table, then loads it into the list and puts the list's
    // order and cursor in place.
    StartRobotSortie(setup_, 1);
    EXPECT_EQ(GetSortieFlowContext()->slots.GetAt(1), squad_);
    EXPECT_TRUE(Called("loadSelection"));
    EXPECT_TRUE(Called("restoreListOrder"));
    EXPECT_TRUE(Called("resetListCursor"));
}

TEST_F(SortieFlowTest, AnIntermissionScreenTakesTheSquadsOffAndPutsThemBack) {
    StartRobotSortie(setup_, 0);
    AssignSquad();
    OnSortieSubSceneStart();
    // The reference stays valid through the whole screen, since the flow keeps its context and
    // only empties the slots.
    SortieContext& context = *GetSortieFlowContext();
    EXPECT_EQ(context.takenOff, 1);
    EXPECT_EQ(CountFilledUnitSlots(context.slots), 0);
    // Cleared so that the calls checked below can only come from the end of the screen.
    Fake().calls.clear();
    OnSortieSubSceneEnd();
    EXPECT_EQ(context.takenOff, 0);
    EXPECT_EQ(context.slots.GetAt(0), squad_);
    EXPECT_TRUE(Called("loadSelection"));
    EXPECT_TRUE(Called("resetListCursor"));
}

TEST_F(SortieFlowTest, TheMotherFlowsListCommandMenuQuestionAndMap) {
    StartMotherSortie(setup_);
    EXPECT_TRUE(Called("openMotherList"));
    EXPECT_TRUE(Called("openMotherMenu"));
    // Choosing a ship opens its command menu, while confirming the list opens the question.
    Fake().list = kSortieListShipChosen;
    EXPECT_EQ(Mother(), kMotherCommandTask);
    EXPECT_TRUE(Called("unitAtCursor"));
    // Without an answer from the menu the task stays the same.
    EXPECT_EQ(Mother(), kMotherCommandTask);
    Fake().motherMenu = kSortieWindowLeft;
    EXPECT_EQ(Mother(), kMotherListTask);

    struct Case {
        int32_t answer;
        int32_t task;
    };
    // Each case has to end in the list, because the next one starts by confirming it. Answer 3
    // leads to the list here, where the robot flow goes to its menu.
    for (const Case& c : {Case{1, kMotherMapTask}, Case{3, kMotherListTask}, Case{2, kMotherListTask},
                          Case{-1, kMotherListTask}}) {
        Fake().list = kSortieListConfirmed;
        EXPECT_EQ(Mother(), kMotherListTask);
        Fake().question = c.answer;
        EXPECT_EQ(Mother(), c.task) << "answer " << c.answer;
        // -1 is no answer, so the question is still open and would take the next step in place of
        // the list.
        if (c.answer == -1) {
            Fake().question = 2;  // still open: cancel it
            EXPECT_EQ(Mother(), kMotherListTask);
        }
        if (c.task == kMotherMapTask) {
            Fake().mapView = 2;
            EXPECT_EQ(Mother(), kMotherListTask) << "the map cancelled";
        }
    }
    Fake().list = kSortieListConfirmed;
    Mother();
    Fake().question = 0;
    EXPECT_EQ(Mother(), kMotherLaunchTask);
    // The entry is already over at the first step after the launch, so that single step ends the
    // flow.
    Fake().entering = false;
    EXPECT_EQ(StepMotherSortie(), 1);
    EXPECT_EQ(GetSortieFlowContext(), nullptr);
}

}  // namespace
