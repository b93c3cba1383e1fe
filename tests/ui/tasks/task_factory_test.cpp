// The task factory's kind table and the ability window (kind 8).
#include "base/memory.h"
#include "app/sound/sound_manager.h"
#include "contentkit/demo_master_data.h"
#include "data/director/group_records.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/squads/tag_dun.h"
#include "data/spirit_info_helper.h"
#include "ui/ability_window.h"
#include "data/providers/command_menu_row.h"
#include "ui/exec_tasks.h"
#include "support/se_requests.h"
#include "ui/tasks/task_fixture.h"
#include "support/world_fixture.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "unitdev/status/status_screen.h"

#include <gmock/gmock.h>

#include <vector>

namespace uitasktest {
namespace {

// Counts the Open calls of every task of its class.
class CountingTask : public KZT_UITask {
public:
    int Open(void* parameters, const KZT_TagCoordSet* source) override {
        ++opens;
        return KZT_UITask::Open(parameters, source);
    }
    static inline int opens = 0;
};

class TaskFactoryTest : public TaskFixture {
protected:
    // The free cursor's class back, for the other tests of the program.
    void TearDown() override {
        ResetUITaskKind(kFreeCursorTask);
        TaskFixture::TearDown();
    }
};

TEST_F(TaskFactoryTest, KindsOutsideTheTableGiveNullEvenWithAClass) {
    const int registered = CountRegisteredAllocations();
    for (int kind : {0, 1, 26, 39, 42, 46, 60, -1}) {
        RegisterUITaskClass<CountingTask>(kind);
        EXPECT_EQ(CreateUITask(kind), nullptr) << kind;
        EXPECT_FALSE(IsUITaskKind(kind)) << kind;
    }
    EXPECT_EQ(CountRegisteredAllocations(), registered);
    // A kind of the table without a class gives null as well.
    EXPECT_TRUE(IsUITaskKind(38));
    EXPECT_EQ(CreateUITask(38), nullptr);
}

TEST_F(TaskFactoryTest, TheFreeCursorIsOpenedOnceByTheFactory) {
    RegisterUITaskClass<CountingTask>(kFreeCursorTask);
    CountingTask::opens = 0;
    KZT_UITask* cursor = CreateUITask(kFreeCursorTask);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(CountingTask::opens, 1);
    DeleteUITask(cursor);
    // Through the manager it is opened twice.
    ASSERT_NE(OpenUITask(manager, kFreeCursorTask, nullptr, nullptr), nullptr);
    EXPECT_EQ(CountingTask::opens, 3);
}

TEST_F(TaskFactoryTest, NewTasksAreUnlistedAndEnteredInTheRegistry) {
    for (int kind : {kAbilityWindowTask, kWaitExecTask, kWatchExecTask, kExFuncExecTask, kSerialExecTask}) {
        const int registered = CountRegisteredAllocations();
        KZT_UITask* task = CreateUITask(kind);
        ASSERT_NE(task, nullptr) << kind;
        EXPECT_EQ(CountRegisteredAllocations(), registered + 1);
        EXPECT_TRUE(task->kind == 0 || task->kind == kind) << kind;
        EXPECT_EQ(task->owner, nullptr);
        EXPECT_EQ(task->parent, nullptr);
        EXPECT_EQ(task->skipThisFrame, 1);
        EXPECT_EQ(task->autoDelete, 0);
        DeleteUITask(task);
        EXPECT_EQ(CountRegisteredAllocations(), registered);
    }
    KZT_UITask* ability = CreateUITask(kAbilityWindowTask);
    EXPECT_NE(dynamic_cast<KZT_UIT_AbilityWindow*>(ability), nullptr);
    DeleteUITask(ability);
}

// A parent that remembers the messages it gets.
class RecordingParent : public KZT_UITask {
public:
    int OnMessage(int message, int operation, void* value) override {
        if (message == 1 && operation == 2) picked.push_back(static_cast<vela::mt::Coordinator*>(value));
        return KZT_UITask::OnMessage(message, operation, value);
    }
    std::vector<vela::mt::Coordinator*> picked;
};

std::vector<int> FactoryRequestedSe() { return testsupport::RequestedSeCues(); }

class AbilityWindowTest : public TaskFixture {
protected:
    void SetUp() override {
        TaskFixture::SetUp();
        InitUnitListNodePool();
        ResetStatusScreen();
        ReleaseInput();
        GetSoundManager().Shutdown();
        target.AddUnit(&unitA);
        unitA.SetOwnerTag(&target);
        units.Append(&unitA);
        units.Append(&unitB);
    }
    void TearDown() override {
        CloseAllUITasks();
        manager.CloseAll();
        units.Clear();
        GetSoundManager().Shutdown();
        ResetStatusScreen();
        KZT_SpiritInfoHelper::DestroyInstance();
        ReleaseInput();
        TaskFixture::TearDown();
    }

    // Opens the window over the two units, targeting unit A's squad, as a child of `parent`.
    KZT_UIT_AbilityWindow* OpenOverUnits(KZT_UITask* parent, AbilitySelectCallback callback = nullptr) {
        AbilityWindowParams params;
        params.units = &units;
        params.startUnit = &unitA;
        params.onSelect = callback;
        AbilityWindowParams* pointer = &params;
        KZT_TagCoordSet link;
        link.tag = &target;
        auto* window =
            static_cast<KZT_UIT_AbilityWindow*>(OpenUITask(manager, kAbilityWindowTask, &pointer, &link));
        if (window != nullptr) window->parent = parent;
        return window;
    }

    // One frame of the tasks with the action pressed on the status screen.
    int StepPressing(int action) {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.triggered = input.repeated = uint64_t{1} << action;
        const int result = Step();
        ReleaseInput();
        return result;
    }
    static void ReleaseInput() { GetInputManager().triggered = GetInputManager().repeated = 0; }

    rask::mt::TagDun target;
    vela::mt::Coordinator unitA, unitB;
    CoordinatorListMng units;
    RecordingParent parent;
};

TEST_F(AbilityWindowTest, WithNothingOnTheMapNoDisplayOpensAndItClosesWithTheCancelSound) {
    // No game is loaded: nothing stands on the map, so no display opens and there is no callback.
    KZT_UITask* window = OpenUITask(manager, kAbilityWindowTask, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    auto* ability = static_cast<KZT_UIT_AbilityWindow*>(window);
    EXPECT_EQ(ability->ownList.Count(), 0);
    EXPECT_EQ(ability->selectedUnit, nullptr);
    EXPECT_EQ(GetStatusScreenState().chosen, nullptr);
    // Without a parent the window closes when the display ends, with the cancel sound.
    Step();
    EXPECT_EQ(Step(), kTaskFinished);
    EXPECT_EQ(manager.GetTaskCount(), 0);
    EXPECT_THAT(FactoryRequestedSe(), testing::ElementsAre(7));
}

TEST_F(AbilityWindowTest, WithoutParametersItShowsEveryUnitOnTheMapFromTheFirstThroughItsPages) {
    units.Clear();  // the world builds the list nodes' pool anew
    testsupport::World world;
    std::vector<vela::mt::Coordinator*> placed;
    for (int i = 0; i < 2; ++i) {
        vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        ASSERT_NE(unit, nullptr);
        ASSERT_TRUE(ActivateUnitGroup(unit, {1, 2, 0}));
        placed.push_back(unit);
    }
    vela::mt::MarkUnitListsDirty();
    auto* window = static_cast<KZT_UIT_AbilityWindow*>(OpenUITask(manager, kAbilityWindowTask, nullptr, nullptr));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ownList.Count(), 2);
    EXPECT_EQ(window->selectedUnit, placed[0]);
    EXPECT_EQ(GetStatusScreenState().chosen, placed[0]);
    EXPECT_EQ(GetStatusScreenMode(), kStatusModeUnit);
    window->parent = &parent;
    Step();  // the first frame after the opening takes no input
    EXPECT_EQ(StepPressing(kActionNext), kTaskKeepRunning);
    EXPECT_EQ(GetStatusScreenState().chosen, placed[1]);
    // Through the pages: Right to the pilot page, Left from the unit page round to the weapon page.
    EXPECT_EQ(StepPressing(kActionRight), kTaskKeepRunning);
    EXPECT_EQ(GetStatusScreenMode(), kStatusModePilot);
    EXPECT_EQ(StepPressing(kActionLeft), kTaskKeepRunning);
    EXPECT_EQ(StepPressing(kActionLeft), kTaskKeepRunning);
    EXPECT_EQ(GetStatusScreenMode(), kStatusModeWeapon);
    Step();
    const uint64_t before = CountHeapAllocations();
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Step(), kTaskKeepRunning);
    EXPECT_EQ(CountHeapAllocations(), before) << "steady frames of the window";
    EXPECT_EQ(StepPressing(kActionCancel), kTaskFinished);
    EXPECT_THAT(parent.picked, testing::ElementsAre(placed[1]));
}

TEST_F(AbilityWindowTest, AChoiceOtherThanTheTargetIsSentToTheParent) {
    static std::vector<vela::mt::Coordinator*> called;
    called.clear();
    KZT_UIT_AbilityWindow* window =
        OpenOverUnits(&parent, [](KZT_UIT_AbilityWindow*, vela::mt::Coordinator* unit) { called.push_back(unit); });
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetStatusScreenState().chosen, &unitA);
    EXPECT_EQ(window->ownList.Count(), 2);
    EXPECT_EQ(KZT_UITask::GetTargetUnit(window), &unitA);
    // Two frames of the screen, then Next reaches unit B, and Cancel closes on it.
    for (int frame = 0; frame < 2; ++frame) EXPECT_EQ(Step(), kTaskKeepRunning) << frame;
    EXPECT_EQ(StepPressing(kActionNext), kTaskKeepRunning);
    parent.skipThisFrame = 0;
    EXPECT_EQ(StepPressing(kActionCancel), kTaskFinished);
    EXPECT_EQ(GetStatusScreenState().chosen, nullptr);  // reset when the window closed
    EXPECT_THAT(called, testing::ElementsAre(&unitB));
    EXPECT_THAT(parent.picked, testing::ElementsAre(&unitB));
    EXPECT_EQ(parent.skipThisFrame, 1);  // woken with flags 3: it skips the rest of the frame
}

TEST_F(AbilityWindowTest, ChoosingTheTargetItselfSendsNothing) {
    ASSERT_NE(OpenOverUnits(&parent), nullptr);
    Step();
    EXPECT_EQ(StepPressing(kActionCancel), kTaskFinished);
    EXPECT_TRUE(parent.picked.empty());
}

TEST_F(AbilityWindowTest, UnderATargetCommandMenuItClosesBackToTheFocus) {
    // The command menu of a target (not the free cursor's, row 7) takes the window back with result 3.
    parent.kind = kCommandMenuTask;
    ASSERT_NE(OpenOverUnits(&parent), nullptr);
    Step();
    StepPressing(kActionNext);
    EXPECT_EQ(StepPressing(kActionCancel), kTaskCloseToFocus);
    EXPECT_THAT(parent.picked, testing::ElementsAre(&unitB));
}

}  // namespace
}  // namespace uitasktest
