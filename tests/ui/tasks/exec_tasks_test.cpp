// Execution tasks, stepped frame by frame in the fixture's manager.
#include "ui/exec_tasks.h"
#include "ui/tasks/task_fixture.h"

#include <gmock/gmock.h>

namespace uitasktest {
namespace {

using testing::ElementsAre;

// Opens the tasks that wait, watch a value, call a function or run child tasks in turn, steps the
// fixture's manager, and compares the logged events and the number of tasks left. A task's first
// step is its opening frame and does no work, so the step counts here include one extra. Callbacks
// and scripted tasks write to one shared Events() log, which is cleared where earlier entries
// would get in the way. A task that wakes a suspended one shows up in that log as the message 1 1
// 3.
class ExecTaskTest : public TaskFixture {
protected:
    // OpenUITask takes the address of a pointer to the parameters, hence the local record. The
    // parent is set only after the task has opened, so it plays no part in the opening itself.
    template <typename Params>
    KZT_UITask* OpenExec(int kind, const Params& params, KZT_UITask* parent = nullptr) {
        const Params* record = &params;
        KZT_UITask* task = OpenUITask(manager, kind, const_cast<Params**>(&record), nullptr);
        if (task != nullptr) task->parent = parent;
        return task;
    }
};

// Logs word 0 and returns word 1, so a test chooses the callback's result through the parameters;
// a result of 1 ends the wait.
int LogCallback(KZT_UITask*, uint64_t* words) {
    Events().push_back("callback " + std::to_string(words[0]));
    return static_cast<int>(words[1]);
}

TEST_F(ExecTaskTest, WaitCallsBackOnTheNthUpdate) {
    // With 2 frames one update passes silently and the next one calls back. With 1 the first
    // update after the opening frame calls back, and 0 behaves the same.
    for (const int32_t frames : {2, 1, 0}) {
        SCOPED_TRACE(frames);
        Events().clear();
        WaitExecParams params;
        params.frames = frames;
        params.callback = LogCallback;
        params.userWords[0] = 7;
        params.userWords[1] = 1;
        OpenExec(kWaitExecTask, params);
        Step();  // opening frame: skipped
        const int updatesBeforeCall = frames <= 1 ? 0 : frames - 1;
        for (int i = 0; i < updatesBeforeCall; ++i) Step();
        EXPECT_TRUE(Events().empty());
        Step();
        EXPECT_THAT(Events(), ElementsAre("callback 7"));
        EXPECT_EQ(manager.GetTaskCount(), 0);
    }
}

TEST_F(ExecTaskTest, SuspendedWaitCallsOnlyOnceResumed) {
    WaitExecParams params;
    params.frames = 1;
    params.callback = LogCallback;
    params.userWords[1] = 1;
    KZT_UITask* wait = OpenExec(kWaitExecTask, params);
    wait->AddStateFlags(kTaskSuspended);
    Step();
    Step();
    Step();
    EXPECT_TRUE(Events().empty());
    wait->RemoveStateFlags(kTaskSuspended);
    // One step is enough here, because the opening frame already went by while the task was
    // suspended.
    Step();
    EXPECT_EQ(Events().size(), 1u);
}

int WatchAction(KZT_UITask*, uint64_t*) {
    Events().push_back("action");
    return 1;
}

TEST_F(ExecTaskTest, WatchRunsItsActionOnceTheConditionHolds) {
    // The task reads this variable through a pointer, so it sees the later assignments, and the
    // variable must outlive the task.
    int32_t watched = 5;
    WatchExecParams params;
    params.watched = &watched;
    params.value = 5;
    // Mode 2 waits for a value above the given one: 5 and 4 leave it waiting, 6 runs the action.
    params.mode = 2;
    params.action = WatchAction;
    OpenExec(kWatchExecTask, params);
    Step();
    Step();
    watched = 4;
    Step();
    EXPECT_TRUE(Events().empty());
    watched = 6;
    Step();
    EXPECT_THAT(Events(), ElementsAre("action"));
    EXPECT_EQ(manager.GetTaskCount(), 0);
}

TEST_F(ExecTaskTest, WatchConditionsByMode) {
    struct Case {
        int32_t mode, watched;
        bool runs;
    };
    // All cases compare with 3. Mode 0 runs on 3 but not on 4, mode 1 the other way round, and
    // mode 3 runs on 2 but not on 3.
    const Case cases[] = {{0, 3, true},  {0, 4, false}, {1, 4, true},  {1, 3, false},
                          {3, 2, true},  {3, 3, false}, {4, 0, true},  {7, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " watched " << c.watched);
        Events().clear();
        WatchExecParams params;
        params.watched = &c.watched;
        params.value = 3;
        params.mode = c.mode;
        params.action = WatchAction;
        OpenExec(kWatchExecTask, params);
        // One opening step and three updates, so an action that ran more than once would show as a
        // second event.
        for (int i = 0; i < 4; ++i) Step();
        EXPECT_EQ(Events().size(), c.runs ? 1u : 0u);
        EXPECT_EQ(manager.GetTaskCount(), c.runs ? 0 : 1);  // mode 7 never ends
        // A watch that did not run is still open and would spoil the task count of the next case.
        manager.CloseAll();
    }
}

// Counts in a word that lasts from one call to the next, so it returns 1, 2, 3 on successive
// updates. With 3 expected, the task ends on the fourth step, the opening one included.
int CountingStep(uint64_t* word, KZT_UITask*) { return static_cast<int>(++*word); }

TEST_F(ExecTaskTest, FunctionTaskTellsItsParentBeforeWakingIt) {
    ScriptedTask* parent = Open("P");
    parent->AddStateFlags(kTaskSuspended);
    Events().clear();
    ExFuncExecParams params;
    params.step = CountingStep;
    params.expected = 3;
    KZT_UITask* task = OpenExec(kExFuncExecTask, params, parent);
    EXPECT_EQ(static_cast<KZT_UIT_Exec*>(task)->opened, 1);
    Step();
    Step();
    Step();
    EXPECT_THAT(Events(), ElementsAre());
    Step();
    // The parent gets message 25 while it is still suspended; only the second message wakes it.
    EXPECT_THAT(Events(), ElementsAre("P message 0 25 0", "P message 1 1 3"));
    EXPECT_EQ(parent->stateFlags, 0);
    EXPECT_EQ(parent->skipThisFrame, 0);  // set by the notification, cleared at the end of the walk
    EXPECT_EQ(manager.GetTaskCount(), 1);
}

void LogCompletion(KZT_UITask*) { Events().push_back("complete"); }

TEST_F(ExecTaskTest, SerialRunsItsChildrenOneAfterAnother) {
    ScriptedTask* parent = Open("P");
    auto* serial = static_cast<KZT_UIT_SerialExec*>(OpenUITask(manager, kSerialExecTask, nullptr, nullptr));
    ASSERT_NE(serial, nullptr);
    serial->parent = parent;
    serial->completion = LogCompletion;
    parent->AddStateFlags(kTaskSuspended);
    // The children are opened in the serial task's own manager, not the fixture's, which is why
    // the fixture's count never includes them.
    auto* first = static_cast<ScriptedTask*>(OpenUITask(serial->children, kScriptedKind, nullptr, nullptr));
    first->name = "1";
    // 0 keeps the child running and 1 finishes it, so the first child needs two updates and the
    // second only one.
    first->results = {0, 1};
    auto* second = static_cast<ScriptedTask*>(OpenUITask(serial->children, kScriptedKind, nullptr, nullptr));
    second->name = "2";
    second->results = {1};
    Step();  // the serial task's opening frame
    Step();  // the children's opening frame
    Events().clear();
    Step();
    Step();
    Step();
    // The second child has its first update only after the first is deleted, and the completion
    // callback runs before the parent is woken.
    EXPECT_THAT(Events(), ElementsAre("1 update", "1 update", "1 close", "1 delete", "2 update", "2 close",
                                      "2 delete", "complete", "P message 1 1 3"));
    EXPECT_EQ(manager.GetTaskCount(), 1);
}

TEST_F(ExecTaskTest, SerialResultTwoClosesItsManager) {
    Open("A");
    auto* serial = static_cast<KZT_UIT_SerialExec*>(OpenUITask(manager, kSerialExecTask, nullptr, nullptr));
    // With no children the serial task ends on its first update after the opening frame. Its
    // result of 2 becomes the result of the manager's step, and task A is closed along with it.
    serial->result = 2;
    Step();
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(manager.GetTaskCount(), 0);
}

TEST_F(ExecTaskTest, SerialCloseClosesItsChildren) {
    auto* serial = static_cast<KZT_UIT_SerialExec*>(OpenUITask(manager, kSerialExecTask, nullptr, nullptr));
    auto* child = static_cast<ScriptedTask*>(OpenUITask(serial->children, kScriptedKind, nullptr, nullptr));
    child->name = "C";
    manager.CloseAll();
    EXPECT_THAT(Events(), ElementsAre("C close", "C delete"));
    // Every list node is back in the pool, including the one that held the child.
    EXPECT_EQ(UiNodePool.freeList.GetCount(), kUiNodePoolSize);
}

TEST_F(ExecTaskTest, WaitWakesTheWindowThatOpenedIt) {
    for (const bool silently : {false, true}) {
        SCOPED_TRACE(silently);
        ScriptedTask* window = Open("W");
        window->link.slot = 3;
        window->AddStateFlags(kTaskSuspended);
        Events().clear();
        // The wait has no parent to wake, so the window's address travels to the callback as its
        // first word.
        const uint64_t wake = reinterpret_cast<uintptr_t>(window);
        KZT_UITask* wait = KZT_UITask::OpenWaitExec(
            window, 2, silently ? ReactivateAfterWaitSilently : ReactivateAfterWait, &wake, 1);
        ASSERT_NE(wait, nullptr);
        EXPECT_EQ(wait->kind, kWaitExecTask);
        EXPECT_EQ(wait->link.slot, 3);
        EXPECT_EQ(wait->parent, nullptr);
        // The opening frame and the first of the two updates pass silently; the third step calls
        // back.
        Step();
        Step();
        EXPECT_TRUE(Events().empty());
        Step();
        if (silently) {
            EXPECT_THAT(Events(), ElementsAre("W message 1 1 3"));
        } else {
            EXPECT_THAT(Events(), ElementsAre("W message 1 1 3", "W message 0 0 0"));
        }
        EXPECT_EQ(manager.GetTaskCount(), 1);
        manager.CloseAll();
    }
}

TEST_F(ExecTaskTest, WaitWithNothingToWakeKeepsWaiting) {
    uint64_t words[3] = {};
    KZT_UIT_WaitExec wait;
    // A zero address names no window, and the result 0 keeps the wait running.
    EXPECT_EQ(ReactivateAfterWait(&wait, words), 0);
    ScriptedTask* other = Open("O");
    words[0] = reinterpret_cast<uintptr_t>(other);
    EXPECT_EQ(ReactivateAfterWait(nullptr, words), 1);
    EXPECT_EQ(ReactivateAfterWait(&wait, words), 1);  // not listed with it: ends without waking
    EXPECT_TRUE(Events().empty());
    // A task that is in no manager gives the wait nowhere to open, so the result is null.
    KZT_UITask unlisted;
    EXPECT_EQ(KZT_UITask::OpenWaitExec(&unlisted, 2, ReactivateAfterWait, words, 1), nullptr);
}

}  // namespace
}  // namespace uitasktest
