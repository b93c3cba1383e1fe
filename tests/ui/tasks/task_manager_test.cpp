// Task managers stepped frame by frame with scripted tasks.
#include "base/resource_mng.h"
#include "ui/tasks/task_fixture.h"

#include <gmock/gmock.h>

namespace uitasktest {
namespace {

using testing::ElementsAre;

// Scripted windows are opened in list order, the manager is stepped a frame at a time, and the
// shared event log shows what ran, closed and was deleted. The number an update returns steers the
// walk: 0 keeps the window, 1 ends that window alone, 2 closes the whole list and 3 closes back to
// the focus window. A new window sits out its first frame, so a test steps once before the frame
// it examines. The later tests turn to the program-wide map, aux and battle managers.
class TaskManagerTest : public TaskFixture {};

TEST_F(TaskManagerTest, NewTasksRunFromTheNextFrameAndSkippedTasksTheFrameAfter) {
    ScriptedTask* a = Open("A");
    EXPECT_EQ(a->autoDelete, 1);
    EXPECT_EQ(a->owner, &manager);
    EXPECT_EQ(a->kind, kScriptedKind);
    // The task was opened with skipThisFrame at 1; this frame uses the skip up instead of
    // updating.
    EXPECT_EQ(Step(), 0);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(a->skipThisFrame, 0);
    Step();
    a->skipThisFrame = 1;
    Step();
    EXPECT_EQ(a->skipThisFrame, 0);
    Step();
    // Four steps give two updates: the first and third each use up a skip, the second and fourth
    // run the task.
    EXPECT_THAT(Events(), ElementsAre("A update", "A update"));
}

TEST_F(TaskManagerTest, AFinishedParentLeavesItsChildRunningInTheSameFrame) {
    ScriptedTask* a = Open("A");
    ScriptedTask* b = Open("B", {1});
    ScriptedTask* c = Open("C", {}, b);
    Step();
    Step();
    // B goes in the middle of the walk, so the walk has to reach C without reading the deleted B.
    EXPECT_THAT(Events(), ElementsAre("A update", "B update", "B close", "B delete", "C update"));
    // Left as it was, this pointer would dangle, since B has been deleted.
    EXPECT_EQ(c->parent, nullptr);
    EXPECT_EQ(manager.GetTaskCount(), 2);
    EXPECT_TRUE(manager.IsListed(a));
    EXPECT_TRUE(manager.IsListed(c));
}

TEST_F(TaskManagerTest, ResultTwoStopsTheWalkAndClosesEverythingBeforeDeleting) {
    ScriptedTask* a = Open("A", {2});
    Open("B");
    // Marker values, to recognise A's link when it turns up in the manager below.
    a->link.slot = 4;
    a->link.extra = 9;
    Step();
    Events().clear();
    EXPECT_EQ(Step(), 2);
    // B logs no update because the walk ends at A. Both closes come before the first delete, so a
    // window's Close can still reach the others.
    EXPECT_THAT(Events(), ElementsAre("A update", "A close", "B close", "A delete", "B delete"));
    EXPECT_EQ(manager.GetTaskCount(), 0);
    // Entry 0 takes over the link of the task that returned 2.
    EXPECT_EQ(manager.links[0].slot, 4);
    EXPECT_EQ(manager.links[0].extra, 9);
    EXPECT_EQ(UiNodePool.freeList.GetCount(), kUiNodePoolSize);
}

TEST_F(TaskManagerTest, ResultThreeClosesBackToTheFocusWindow) {
    Open("E");
    ScriptedTask* f = Open("F");
    Open("G");
    Open("H", {3});
    manager.focus = f;
    f->stateFlags = 3;
    Step();
    Events().clear();
    EXPECT_EQ(Step(), 3);
    // Unlike result 2, each window is closed and deleted before the next, from H backwards to F. F
    // logs no update while its flags are 3, and the final 3 in its message is the value passed
    // along.
    EXPECT_THAT(Events(), ElementsAre("E update", "G update", "H update", "H close", "H delete",
                                      "G close", "G delete", "F message 1 1 3"));
    // Coming back to F switches it on again and uses up the focus.
    EXPECT_EQ(f->stateFlags, 0);
    EXPECT_EQ(manager.focus, nullptr);
    EXPECT_EQ(manager.GetTaskCount(), 2);
}

TEST_F(TaskManagerTest, ResultThreeWithoutFocusKeepsOnlyTheFirstTask) {
    Open("A");
    Open("B");
    Open("C", {3});
    Step();
    Events().clear();
    Step();
    // With no focus set, the first task in the list takes that role: it survives and gets the
    // message.
    EXPECT_THAT(Events(), ElementsAre("A update", "B update", "C update", "C close", "C delete", "B close",
                                      "B delete", "A message 1 1 3"));
    EXPECT_EQ(manager.GetTaskCount(), 1);
}

TEST_F(TaskManagerTest, FocusWindowThatFinishesIsForgotten) {
    ScriptedTask* f = Open("F", {1});
    manager.focus = f;
    Step();
    Step();
    EXPECT_EQ(manager.focus, nullptr);
    // Only live windows are named below: a finished window's memory goes to the next task opened.
    ScriptedTask* g = Open("G");
    ScriptedTask* h = Open("H");
    manager.focus = g;
    // Clearing on behalf of a window that does not hold the focus changes nothing.
    manager.ClearFocus(h);
    EXPECT_EQ(manager.focus, g);
    manager.ClearFocus(g);
    EXPECT_EQ(manager.focus, nullptr);
    manager.focus = g;
    // Null matches whichever window has the focus, so it clears unconditionally.
    manager.ClearFocus(nullptr);
    EXPECT_EQ(manager.focus, nullptr);
}

TEST_F(TaskManagerTest, AnExhaustedPoolOpensNothingAndKeepsTheRegistry) {
    for (int i = 0; i < kUiNodePoolSize; ++i) ASSERT_NE(Open("T"), nullptr);
    const int registered = CountRegisteredAllocations();
    Events().clear();
    EXPECT_EQ(Open("X"), nullptr);
    EXPECT_EQ(CountRegisteredAllocations(), registered);
    EXPECT_EQ(manager.GetTaskCount(), kUiNodePoolSize);
    // The task is created before the lack of a node is noticed, then deleted without a Close. Its
    // name is still "?" because the fixture names a task only after a successful open.
    EXPECT_THAT(Events(), ElementsAre("? delete"));
    // Closing gives every node back and takes every task out of the registry.
    manager.CloseAll();
    EXPECT_EQ(CountRegisteredAllocations(), registered - kUiNodePoolSize);
    EXPECT_NE(Open("Y"), nullptr);
}

TEST_F(TaskManagerTest, KindsWithoutAClassOpenNothing) {
    // 1, 60 and -1 lie outside the kind table, so registering a class would not help them.
    EXPECT_EQ(OpenUITask(manager, 1, nullptr, nullptr), nullptr);
    EXPECT_EQ(OpenUITask(manager, 60, nullptr, nullptr), nullptr);
    EXPECT_EQ(OpenUITask(manager, -1, nullptr, nullptr), nullptr);
    EXPECT_EQ(manager.GetTaskCount(), 0);
}

TEST_F(TaskManagerTest, ResetLeavesTheFreeCursorAsTheOnlyMapTask) {
    OpenUITask(GetMapTaskMng(), kScriptedKind, nullptr, nullptr);
    OpenUITask(GetMapTaskMng(), kScriptedKind, nullptr, nullptr);
    OpenUITask(GetAuxTaskMng(), kScriptedKind, nullptr, nullptr);
    // A battle window still open: its node comes from the pool the reset rebuilds, so it is closed and deleted
    // first (kept listed, the window would sit on a node the pool lends out again).
    static_cast<ScriptedTask*>(OpenUITask(GetBattleTaskMng(), kScriptedKind, nullptr, nullptr))->name = "battle";
    GetMapTaskMng().targetMenuLock = 1;
    ResetUITasks();
    // Only the battle window's events are required; whatever else the reset logs is ignored.
    EXPECT_THAT(Events(), testing::IsSupersetOf({"battle close", "battle delete"}));
    EXPECT_EQ(GetBattleTaskMng().GetTaskCount(), 0);
    EXPECT_EQ(GetMapTaskMng().GetTaskCount(), 1);
    EXPECT_NE(FindMapTaskByKind(kFreeCursorTask), nullptr);
    EXPECT_EQ(GetAuxTaskMng().GetTaskCount(), 0);
    EXPECT_EQ(GetMapTaskMng().targetMenuLock, 0);
    // The one node on loan belongs to the free cursor.
    EXPECT_EQ(UiNodePool.freeList.GetCount(), kUiNodePoolSize - 1);
    EXPECT_TRUE(IsFreeCursorActive());
    FindMapTaskByKind(kFreeCursorTask)->AddStateFlags(kTaskInputOff);
    EXPECT_FALSE(IsFreeCursorActive());
}

TEST_F(TaskManagerTest, ReplacedTargetsMoveEntryZeroAndMessageTheirTasks) {
    // Made-up addresses (16 for squad 1, 32 for squad 2) that may be compared but never
    // dereferenced.
    auto squad = [](uintptr_t n) { return reinterpret_cast<rask::mt::TagDun*>(n * 16); };
    KZT_UI_TaskMng& map = GetMapTaskMng();
    KZT_TagCoordSet target;
    target.tag = squad(1);
    target.slot = 2;
    auto* watcher = static_cast<ScriptedTask*>(OpenUITask(map, kScriptedKind, nullptr, &target));
    watcher->name = "W";
    auto* other = static_cast<ScriptedTask*>(OpenUITask(map, kScriptedKind, nullptr, nullptr));
    other->name = "O";
    map.links[0] = target;
    // A null old link: the new link is its own old link.
    NotifyTargetReplaced(nullptr, &target);
    EXPECT_EQ(map.links[0].tag, squad(1));
    // O was opened without a link and hears nothing. Only the start is matched because the last
    // number comes from a pointer.
    EXPECT_THAT(Events(), ElementsAre(testing::StartsWith("W message 1 3")));
    Events().clear();
    // A real replacement: entry 0 follows; a missing new link clears it.
    KZT_TagCoordSet replacement;
    replacement.tag = squad(2);
    replacement.slot = 0;
    NotifyTargetReplaced(&target, &replacement);
    EXPECT_EQ(map.links[0].tag, squad(2));
    // Again one message only, to the watcher of the replaced squad.
    EXPECT_EQ(Events().size(), 1u);
    NotifyTargetReplaced(&replacement, nullptr);
    EXPECT_EQ(map.links[0].tag, nullptr);
    // Nothing is expected here except that the call returns.
    NotifyTargetReplaced(nullptr, nullptr);
}

TEST_F(TaskManagerTest, EndingTheTargetTurnClosesTheMapAndClearsTheTarget) {
    KZT_UI_TaskMng& map = GetMapTaskMng();
    OpenUITask(map, kScriptedKind, nullptr, nullptr);
    map.links[0].tag = reinterpret_cast<rask::mt::TagDun*>(uintptr_t{64});
    map.links[2].slot = 5;
    map.lockByte = 1;
    EXPECT_FALSE(CanTargetActAutomatically());
    EndTargetTurnUI();
    EXPECT_EQ(map.GetTaskCount(), 0);
    EXPECT_EQ(map.links[0].tag, nullptr);
    // Only entry 0 loses its target; the other entries outlive the turn.
    EXPECT_EQ(map.links[2].slot, 5);
    EXPECT_EQ(map.lockByte, 0);
    // The target's command menu has no class yet: the lock is still set and the free cursor switched off.
    OpenUITask(map, kScriptedKind, nullptr, nullptr);
    OpenTargetCommandMenu();
    EXPECT_EQ(map.targetMenuLock, 1);
    EXPECT_EQ(FindMapTaskByKind(kFreeCursorTask)->stateFlags, kTaskSuspended);
}

}  // namespace
}  // namespace uitasktest
