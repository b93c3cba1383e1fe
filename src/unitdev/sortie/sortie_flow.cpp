/*
 * Runs the sortie preparation as a chain of tasks that share one SortieContext. Starting a flow
 * tears down the previous one, builds the context and the tasks, and enters task 0; each step call
 * then updates and draws the current task and moves on according to its result. At most one flow
 * exists at a time, robot or mothership, held in a function-local static. Windows, questions and
 * saving are reached through a replaceable table of functions. Sub-scenes have to be bracketed by
 * the start and end calls, which take the squads off the map and put them back.
 */
#include "unitdev/sortie/sortie_flow.h"

#include <array>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "base/main_sequence_state.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/squads/tag_membership.h"
#include "intermission/topmenu/top_scene.h"
#include "map/map_camera.h"
#include "map/targets/sortie_placement.h"
#include "script/entry/appear_queue.h"
#include "script/entry/squad_placement.h"
#include "rules/providers/operation_display.h"
#include "script/operation_notice.h"
#include "script/script_camera.h"
#include "ui/dialogs/list_dialogs.h"
#include "script/event_view_record.h"
#include "unitdev/sortie/sortie_context.h"
#include "unitdev/sortie/sortie_menus.h"
#include "unitdev/sortie/sortie_tasks.h"
#include "unitdev/sortie/select_list.h"

namespace {

constexpr int32_t kEventSortieKind = 2;
constexpr int32_t kStartFramePreset = 2;
constexpr int32_t kStartScrollSpeed = 1;

bool StartTriggered() { return GetInputManager().IsTriggered(kActionStart); }

void OpenQuestion(int32_t parameter) {
    if (parameter == 0) {
        OpenSortieQuestionA();
    } else {
        OpenSortieQuestionB();
    }
}

// The save step runs first on each poll. Once it reports false, the interruption sequence still
// counts as running, so the hand-over between the two is covered.
bool QuickSaveRunning() { return RunSortieSaveStep() || GetMainSequence() == kSeqInterruptionStart; }

void PlaceSortieSquads(std::span<const PlayerPlacementRecord> records) {
    PlacePlayerSquads(records, 1, 0, 0, false, false);
}

// Initialised by position, so the entries have to keep the order of the members in
// SortieWindowOps.
constexpr SortieWindowOps kRealWindows = {
    OpenSortieCommandMenu,
    SetSortieFilledCount,
    StepSortieCommandMenu,
    DrawSortieCommandMenu,
    ReleaseSortieCommandMenu,
    StartTriggered,
    OpenSortieSelectList,
    // The mothership list stores its selection into the running sortie's slots on every change.
    [](TagListMng* ships, int32_t slotCount) {
        // Looked up when the list opens, not when the table is built; without a running flow the
        // list gets no slots to write to.
        SortieContext* context = GetSortieFlowContext();
        OpenMothershipSelectList(ships, slotCount, context != nullptr ? &context->slots : nullptr);
    },
    StepSortieSelectList,
    StepMothershipSelectList,
    DrawSortieSelectList,
    DrawMothershipSelectList,
    ReapplySortieListSort,
    ResetSortieListCursor,
    RestoreSortieListOrder,
    [](SortieContext& context) { StoreSortieSelection(context.slots); },
    [](SortieContext& context) { LoadSortieSelection(context.slots); },
    GetSortieListUnitAtCursor,
    OpenQuestion,
    PollSortieQuestion,
    DrawSortieQuestion,
    OpenSortiePrepareMenu,
    StepSortiePrepareMenu,
    OpenMothershipCommandMenu,
    StepMothershipCommandMenu,
    DrawSortieSubMenu,
    RebuildOperation,
    OpenOperationEndNotice,
    UpdateOperationEndNotice,
    DrawOperationEndNotice,
    StartSortieSaveStep,
    QuickSaveRunning,
    OpenSortiePlacement,
    StepSortiePlacement,
    CloseSortiePlacement,
    PlaceSortieSquads,
    PollAppearQueueKept,
    FreeAppearQueue,
};

struct SortieRunner {
    // Sized for the robot chain; the mothership chain uses the same array, and only the first
    // count entries are valid.
    std::array<std::unique_ptr<QSortieTask>, kRobotChainLength> tasks;
    int32_t count = 0;
    int32_t current = 0;
    int32_t previous = 0;
    bool robot = true;
};

struct SortieFlow {
    // Declared before the runner, so it is destroyed after the tasks, which were created with a
    // reference to it.
    std::unique_ptr<SortieContext> context;
    std::unique_ptr<SortieRunner> runner;
};

SortieFlow& Flow() {
    static SortieFlow flow;
    return flow;
}

void TearDown() {
    SortieFlow& flow = Flow();
    // Tasks are released and destroyed before the context they were created with. With no flow
    // running this only clears the preparing flag, so repeated calls do no harm.
    if (flow.runner != nullptr) {
        for (int32_t i = 0; i < flow.runner->count; ++i) {
            flow.runner->tasks[static_cast<size_t>(i)]->Release();
            flow.runner->tasks[static_cast<size_t>(i)].reset();
        }
    }
    flow.runner.reset();
    flow.context.reset();
    GetEventViewRecord().sortiePreparing = 0;
}

void BuildChain(const SortieSetup& setup, bool robot) {
    TearDown();
    SortieFlow& flow = Flow();
    flow.context = std::make_unique<SortieContext>(setup, robot ? kRobotSortieFlow : kMotherSortieFlow);
    flow.runner = std::make_unique<SortieRunner>();
    SortieRunner& runner = *flow.runner;
    runner.robot = robot;
    // The count is set before InitChain creates the tasks. Until then the entries are null, so
    // neither TearDown nor StepChain may run in between.
    runner.count = robot ? kRobotChainLength : kMotherChainLength;
}

void InitChain() {
    SortieFlow& flow = Flow();
    SortieRunner& runner = *flow.runner;
    for (int32_t i = 0; i < runner.count; ++i) {
        auto& task = runner.tasks[static_cast<size_t>(i)];
        task = runner.robot ? MakeRobotSortieTask(i, *flow.context) : MakeMotherSortieTask(i, *flow.context);
        // Every task is initialised up front in index order, but only task 0 is entered here; the
        // others are entered when the chain reaches them.
        task->Init();
    }
    runner.current = 0;
    runner.previous = 0;
    runner.tasks[0]->Enter();
}

// Pushes the assignment into the list window, its order and cursor reset.
void ShowAssignmentInList(SortieContext& context) {
    const SortieWindowOps& ops = GetSortieWindowOps();
    ops.setFilledCount(CountFilledUnitSlots(context.slots));
    ops.loadSelection(context);
    ops.restoreListOrder();
    ops.resetListCursor();
}

// Returns 1 when the flow has finished, or when no flow of the asked kind is running, and 0 while
// it goes on.
int32_t StepChain(bool robot) {
    SortieFlow& flow = Flow();
    if (flow.runner == nullptr || flow.runner->robot != robot) return 1;
    SortieRunner& runner = *flow.runner;
    QSortieTask& task = *runner.tasks[static_cast<size_t>(runner.current)];
    const int32_t result = task.Update();
    // Drawn before any change of task, so a task leaving the chain still appears in its last step.
    // The task entered below is first updated and drawn on the next call.
    task.Draw();
    if (result == kSortieTaskNext) {
        const int32_t next = task.nextIndex;
        // An index outside the chain is ignored: the current task stays and is updated again on
        // the next call.
        if (next < 0 || next >= runner.count) return 0;
        runner.previous = runner.current;
        task.Leave();
        runner.current = next;
        runner.tasks[static_cast<size_t>(next)]->Enter();
    } else if (result == kSortieTaskBack) {
        task.Leave();
        // Back swaps current and previous instead of unwinding a history: from task 2 with
        // previous 1 it goes to 1, and a second Back returns to 2.
        const int32_t left = runner.current;
        runner.current = runner.previous;
        runner.previous = left;
        runner.tasks[static_cast<size_t>(runner.current)]->Enter();
    } else if (result == kSortieTaskDone) {
        // Destroys the task that has just returned, so the task and runner references must not be
        // used after this.
        TearDown();
        if (robot) {
            rask::mt::ExcludeTwoPilotsAndRebuild(kEventSortieKind);
            vela::mt::GetUnitListOnMap();
        }
        return 1;
    }
    return 0;
}

}  // namespace

SortieWindowOps& GetSortieWindowOps() {
    // A mutable copy of the table, so single entries can be replaced; ResetSortieWindowOps writes
    // the real ones back.
    static SortieWindowOps ops = kRealWindows;
    return ops;
}

void ResetSortieWindowOps() { GetSortieWindowOps() = kRealWindows; }

void StartRobotSortie(const SortieSetup& setup, uint8_t resumed) {
    // BuildChain tears down first, which zeroes sortiePreparing, so the flag can only be set after
    // this call.
    BuildChain(setup, true);
    // A save made from here to the launch resumes the preparation when it is loaded.
    GetEventViewRecord().sortiePreparing = 1;
    SortieContext& context = *Flow().context;
    // Restored before InitChain, so the tasks are created and task 0 is entered with the saved
    // squads already in their slots.
    if (resumed != 0) context.RestoreAssignment(GetSortieStateTable());
    InitChain();
    // A resumed sortie refreshes the list and returns before the camera is moved; only a fresh
    // start centres it on the average of the start cells.
    if (resumed != 0) {
        ShowAssignmentInList(context);
        return;
    }
    if (MapCameraCtrl* camera = GetMapCamera()) {
        int32_t x = 0;
        int32_t y = 0;
        context.AveragePosition(x, y);
        ScrollMapCameraTo(x, y, kStartScrollSpeed, kCameraJump);
        camera->SetFramePreset(kStartFramePreset);
    }
}

int32_t StepRobotSortie() { return StepChain(true); }

// Unlike the robot flow, this leaves sortiePreparing at the 0 set by the teardown and does not
// move the camera.
void StartMotherSortie(const SortieSetup& setup) {
    BuildChain(setup, false);
    InitChain();
}

int32_t StepMotherSortie() { return StepChain(false); }

void AbandonSortieFlow() { TearDown(); }

SortieContext* GetSortieFlowContext() { return Flow().context.get(); }

// Gives -1 without a flow, which cannot be mistaken for a task since indices start at 0.
int32_t GetSortieFlowCurrentTask() { return Flow().runner != nullptr ? Flow().runner->current : -1; }

void OnSortieSubSceneStart() {
    if (SortieContext* context = GetSortieFlowContext()) context->TakeOffSquads();
}

void OnSortieSubSceneEnd() {
    SortieContext* context = GetSortieFlowContext();
    if (context == nullptr) return;
    // This clears takenOff, so Refit then takes the squads off and puts them back once more. The
    // list is refreshed last, from the final slots.
    context->PutBackSquads();
    context->Refit();
    ShowAssignmentInList(*context);
}

void TakeMotherSortieSelections() {
    if (SortieContext* context = GetSortieFlowContext()) GetSortieWindowOps().storeSelection(*context);
}
