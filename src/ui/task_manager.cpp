/*
 * Runs the UI's windows as tasks in ordered lists, one list per manager, with nodes lent from one
 * shared pool. OpenUITask builds a task, lists it last and opens it; Update then runs it once a
 * frame until its result ends it or closes others. The map manager also carries the current target
 * in links[0], which the target functions read, replace and clear. Because the pool is shared, a
 * list must be emptied before the pool is rebuilt, and the init and reset functions are ordered
 * around that.
 */
#include "ui/task_manager.h"

#include "base/memory.h"
#include "ui/providers/battle_execution.h"
#include "data/coordinator.h"
#include "data/tag_crew.h"
#include "data/unit_marks.h"
#include "draw2d/renderer2d.h"
#include "map/map_camera.h"
#include "ui/providers/mini_info.h"
#include "ui/providers/battle_prepare_window.h"
#include "ui/providers/select_map_target.h"
#include "ui/providers/unit_move_task.h"
#include "data/providers/command_menu_row.h"
#include "base/resource_mng.h"
#include "ui/task_factory.h"

namespace {

// A node's payload is room for one task pointer. It is returned by reference so that callers can
// fill or null the slot as well as read it.
KZT_UITask*& TaskSlot(const ListNode* node) { return *static_cast<KZT_UITask**>(node->payload); }

// The element nodes of a list, front to back, each read before the loop body may unlink it.
template <typename Body>
void ForEachNode(const KZT_ListMng& list, Body body) {
    for (ListNode* node = list.head.next; node != nullptr && node != &list.tail;) {
        ListNode* next = node->next;
        body(node);
        node = next;
    }
}


// Rebuilding the pool forgets every node lent out: every list holding one must be emptied first.
void InitTaskNodePool() {
    UiNodePoolSlots.fill(nullptr);
    // The payload size given here is what TaskSlot relies on when it reads a payload as a task
    // pointer.
    UiNodePool.Init(UiNodePoolNodes.data(), UiNodePoolSlots.data(), sizeof(KZT_UITask*), kUiNodePoolSize, nullptr);
}

}  // namespace

KZT_UITask* GetListedTask(const ListNode* node) { return TaskSlot(node); }

void DeleteUITask(KZT_UITask* task) {
    if (task == nullptr) return;
    UnregisterAllocation(task);
    delete task;
}

KZT_UI_TaskMng::KZT_UI_TaskMng() { Reset(); }

KZT_UI_TaskMng::~KZT_UI_TaskMng() { CloseAll(); }

// Closes and deletes nothing: a task still listed is simply dropped, so callers close the list
// first or accept losing its tasks.
void KZT_UI_TaskMng::Reset() {
    closing = 0;
    focus = nullptr;
    list.Reset();
    for (KZT_TagCoordSet& entry : links) {
        entry.tag = nullptr;
        entry.slot = 0;
    }
    lockByte = 0;
    targetMenuLock = 0;
    spareWord = 0;
    spareByte = 0;
    cursorTag = lastAlly = lastEnemy = nullptr;
    unitMoved = 0;
}

void KZT_UI_TaskMng::EndTask(ListNode* node, KZT_UITask* task) {
    // The node goes back before Close runs, so the closing task is already off the list. A task
    // without auto-delete is closed but its object stays alive.
    UiNodePool.Release(node);
    if (task == nullptr) return;
    task->Close(0);
    if (task->autoDelete != 0) DeleteUITask(task);
}

int KZT_UI_TaskMng::Update() {
    ResetShadersIfChanged(0, 1);
    int lastResult = 0;
    KZT_UITask* stopper = nullptr;
    for (ListNode* node = list.head.next; node != nullptr && node != &list.tail;) {
        // The next node is read before the task runs, because a finished task's node is released
        // inside this pass.
        ListNode* next = node->next;
        KZT_UITask* task = TaskSlot(node);
        if (task != nullptr && task->skipThisFrame == 0) {
            int result = task->Update(0);
            // A result outside 0 to 3, such as -1 or 7, counts as 0, so the task just keeps
            // running.
            if (result < 0 || result > 3) result = 0;
            lastResult = result;
            if (result == kTaskFinished) {
                // Children outlive a finished parent. Their parent pointers, and the focus if it
                // is this task, are cleared before EndTask may delete it, or they would dangle.
                ForEachNode(list, [task](ListNode* other) {
                    KZT_UITask* child = TaskSlot(other);
                    if (child != nullptr && child->parent == task) child->parent = nullptr;
                });
                if (focus == task) focus = nullptr;
                EndTask(node, task);
            } else if (result == kTaskCloseAll || result == kTaskCloseToFocus) {
                // Closing waits until the walk has ended, since it would release nodes the walk
                // still stands on. Tasks behind the stopper do not run this frame.
                stopper = task;
                break;
            }
        }
        node = next;
    }
    // Skip bytes are cleared only after the walk. A task opened during it arrives with the byte
    // set and sits at the end of the list, so it first runs in the next frame.
    ForEachNode(list, [](ListNode* node) {
        if (KZT_UITask* task = TaskSlot(node)) task->skipThisFrame = 0;
    });
    if (stopper != nullptr) {
        // The link is copied before closing starts, as the stopper itself may be deleted by it.
        links[0] = stopper->link;
        if (lastResult == kTaskCloseAll) {
            CloseAll();
        } else {
            // Closes from the newest task back to the focus, which stays and is resumed. With
            // tasks A, B, C, D and focus B, D and C are closed, B loses its suspended flag and A
            // is not touched. Without a focus in the list, the walk stops at A, so the first task
            // survives this result.
            for (ListNode* node = list.Last(); node != nullptr && node != &list.head;) {
                ListNode* previous = node->prev;
                KZT_UITask* task = TaskSlot(node);
                if (task == focus || node == list.First()) {
                    if (task != nullptr) task->RemoveStateFlags(kTaskSuspended);
                    break;
                }
                EndTask(node, task);
                node = previous;
            }
            focus = nullptr;
        }
    }
    ResetShadersIfChanged(1, 1);
    return lastResult;
}

void KZT_UI_TaskMng::CloseAll() {
    closing = 1;
    ForEachNode(list, [](ListNode* node) {
        if (KZT_UITask* task = TaskSlot(node)) task->Close(0);
    });
    // Tasks without auto-delete are only unlisted here and their objects stay alive. Each slot is
    // nulled after its task is deleted, so a later look at the list finds null and not a dead
    // pointer.
    ForEachNode(list, [](ListNode* node) {
        KZT_UITask*& task = TaskSlot(node);
        if (task != nullptr && task->autoDelete != 0) DeleteUITask(task);
        task = nullptr;
    });
    UiNodePool.ReleaseAll(list);
    focus = nullptr;
    closing = 0;
}

void KZT_UI_TaskMng::ClearFocus(const KZT_UITask* window) {
    if (focus != nullptr && (window == nullptr || window == focus)) focus = nullptr;
}

KZT_UITask* KZT_UI_TaskMng::FindTaskByKind(int kind, bool (*predicate)(KZT_UITask*)) const {
    for (ListNode* node = list.head.next; node != nullptr && node != &list.tail; node = node->next) {
        KZT_UITask* task = TaskSlot(node);
        if (task != nullptr && task->kind == kind && (predicate == nullptr || predicate(task))) return task;
    }
    return nullptr;
}

// Compares addresses without reading the task, so it can be asked about a pointer whose task may
// already have been deleted.
bool KZT_UI_TaskMng::IsListed(const KZT_UITask* task) const {
    for (ListNode* node = list.head.next; node != nullptr && node != &list.tail; node = node->next) {
        if (TaskSlot(node) == task) return true;
    }
    return false;
}

int KZT_UI_TaskMng::GetTaskCount() const { return list.GetCount(); }

KZT_UITask* OpenUITask(KZT_UI_TaskMng& manager, int kind, void* parameters, const KZT_TagCoordSet* link) {
    KZT_UITask* task = CreateUITask(kind);
    if (task == nullptr) return nullptr;
    // These fields are set before Open is called below, so the task can already use its manager
    // and kind there.
    task->autoDelete = 1;
    task->owner = &manager;
    task->kind = kind;
    task->stateFlags = 0;
    // A task no list holds would never run, close or be deleted, and its parent would wait for ever.
    ListNode* node = UiNodePool.AcquireInto(manager.list);
    if (node == nullptr) {
        DeleteUITask(task);
        return nullptr;
    }
    TaskSlot(node) = task;
    // The task is listed before it opens, so windows it opens in the same manager from within Open
    // land behind it.
    task->Open(parameters, link);
    return task;
}

KZT_UI_TaskMng& GetMapTaskMng() {
    static KZT_UI_TaskMng manager;
    return manager;
}

KZT_UI_TaskMng& GetAuxTaskMng() {
    static KZT_UI_TaskMng manager;
    return manager;
}

KZT_UI_TaskMng& GetBattleTaskMng() {
    static KZT_UI_TaskMng manager;
    return manager;
}

void CloseAllAuxTasks() { GetAuxTaskMng().CloseAll(); }

// The result of the walk is dropped; callers get 0 whatever the tasks answered.
int UpdateMapTasks() {
    GetMapTaskMng().Update();
    return 0;
}

int CloseAllUITasks() {
    GetAuxTaskMng().CloseAll();
    // CloseAll clears the focus only at its end; clearing it here means that closing tasks already
    // see none. The battle manager is not covered by this function, and ResetUILayer closes it
    // separately.
    GetMapTaskMng().focus = nullptr;
    GetMapTaskMng().CloseAll();
    return 0;
}

int CloseMapAndAuxTasks() {
    GetAuxTaskMng().CloseAll();
    GetMapTaskMng().CloseAll();
    return 0;
}

void InitUITaskSystem() {
    // The battle list hands its nodes back while the pool still knows them. The map and auxiliary
    // lists are only emptied, which is enough because the pool is rebuilt right after.
    GetBattleTaskMng().CloseAll();
    GetMapTaskMng().Reset();
    GetAuxTaskMng().Reset();
    InitTaskNodePool();
    ResetMiniInfoWindowState();
}

void ResetUITasks() {
    // The battle manager's windows hold nodes of the pool rebuilt below: they close first, while the map windows
    // they may have opened are still listed.
    GetBattleTaskMng().CloseAll();
    GetAuxTaskMng().CloseAll();
    GetMapTaskMng().CloseAll();
    InitTaskNodePool();
    // CloseAll has emptied the list but leaves the links, lock bytes and shared cursor squads as
    // they were; Reset clears those.
    GetMapTaskMng().Reset();
    // As the first node, the cursor is where closing back to the focus stops at the latest, so
    // that result never closes it.
    OpenUITask(GetMapTaskMng(), kFreeCursorTask, nullptr, nullptr);
}

KZT_UITask* FindMapTaskByKind(int kind) { return GetMapTaskMng().FindTaskByKind(kind); }

// The pointer leads into the task itself and is valid only while that task lives.
KZT_TagCoordSet* FindMapTaskLink(int kind, bool (*predicate)(KZT_UITask*)) {
    KZT_UITask* task = GetMapTaskMng().FindTaskByKind(kind, predicate);
    return task != nullptr ? &task->link : nullptr;
}

void NotifyTargetReplaced(const KZT_TagCoordSet* oldLink, const KZT_TagCoordSet* newLink) {
    // The old link names what to look for. If it is null or has no squad, the new link is the key,
    // so tasks already on the new target are notified.
    const KZT_TagCoordSet* key = (oldLink == nullptr || oldLink->tag == nullptr) ? newLink : oldLink;
    if (key == nullptr) return;
    // Entry 0 may be the key itself: compare against copies.
    rask::mt::TagDun* const tag = key->tag;
    const int32_t slot = key->slot;
    KZT_UI_TaskMng& manager = GetMapTaskMng();
    KZT_TagCoordSet& current = manager.links[0];
    if (current.tag == tag && current.slot == slot) {
        if (newLink != nullptr) {
            current = *newLink;
        } else {
            current.tag = nullptr;
            current.slot = 0;
        }
    }
    void* message = const_cast<KZT_TagCoordSet*>(newLink);
    // Tasks are matched by squad and slot, not by the link's extra value. Their own links are not
    // changed here; each gets the new link, possibly null, as the message.
    ForEachNode(manager.list, [&](ListNode* node) {
        KZT_UITask* task = TaskSlot(node);
        if (task != nullptr && task->link.tag == tag && task->link.slot == slot) task->OnMessage(1, 3, message);
    });
}

void ReplaceTargetAndNotify(rask::mt::TagDun* tagA, vela::mt::Coordinator* unitA, int32_t extraA,
                            vela::mt::Coordinator* unitB, int32_t extraB) {
    KZT_TagCoordSet oldLink;
    oldLink.tag = tagA;
    oldLink.slot = GetTagCrewSlot(tagA, unitA);
    KZT_TagCoordSet newLink;
    // The new squad comes from unit b and may differ from tagA. With a null unit b the new link
    // names no squad, yet it is passed as a link, so a matching entry 0 is overwritten with it.
    rask::mt::TagDun* tagB = unitB != nullptr ? unitB->owner : nullptr;
    newLink.tag = tagB;
    newLink.slot = GetTagCrewSlot(tagB, unitB);
    NotifyTargetReplaced(&oldLink, &newLink);
    BattleExecution::ReplaceUnit(tagB, unitA, extraA, unitB, extraB);
}

bool CanTargetActAutomatically() {
    const KZT_UI_TaskMng& manager = GetMapTaskMng();
    if (manager.lockByte != 0 || manager.targetMenuLock != 0) return false;
    const KZT_TagCoordSet& target = manager.links[0];
    // The slot is checked against the squad's present slot count before it is used: with 3 slots,
    // only 0 to 2 pass.
    if (target.tag == nullptr || target.slot < 0 || target.slot >= GetTagSlotCount(target.tag)) return false;
    const vela::mt::Coordinator* unit = GetTagSlotUnit(target.tag, target.slot);
    if (unit == nullptr || IsUnitGroupByte12Bit0(unit) || IsUnitTagByte100Set(unit)) return false;
    return GetUnitPilotSkill(unit, 4) > 0;
}

void OpenTargetCommandMenu() {
    KZT_UI_TaskMng& manager = GetMapTaskMng();
    rask::mt::TagDun* tag = manager.links[0].tag;
    int32_t x = 0;
    int32_t y = 0;
    if (tag != nullptr && GetTagMapCell(tag, x, y)) RequestMapCameraMove(x, y, 0, 2);
    // While this byte is set, CanTargetActAutomatically answers false. EndTargetTurnUI and Reset
    // clear it.
    manager.targetMenuLock = 1;
    KZT_TagCoordSet menuLink;
    menuLink.tag = tag;
    menuLink.slot = 0;
    // The parameters and the link are locals that end with this function, so the menu must copy
    // what it needs during Open.
    CommandMenuOpenParams open{kTargetCommandMenuRow, nullptr};
    OpenUITask(manager, kCommandMenuTask, &open, &menuLink);
    // Suspending the cursor makes EndTargetTurnUI pass over it when it looks for the first task
    // that is not suspended.
    if (KZT_UITask* cursor = manager.FindTaskByKind(kFreeCursorTask)) cursor->AddStateFlags(kTaskSuspended);
}

rask::mt::TagDun* EndTargetTurnUI() {
    KZT_UI_TaskMng& manager = GetMapTaskMng();
    KZT_UITask* active = nullptr;
    ForEachNode(manager.list, [&active](ListNode* node) {
        KZT_UITask* task = TaskSlot(node);
        if (active == nullptr && task != nullptr && (task->stateFlags & kTaskSuspended) != kTaskSuspended) {
            active = task;
        }
    });
    // The squad is read before closing: the task may be deleted.
    rask::mt::TagDun* tag = active != nullptr ? active->link.tag : manager.links[0].tag;
    manager.CloseAll();
    UpdateTagActionBits(tag);
    // Only the target state is cleared; the squad under the cursor and the last squads reached by
    // cycling keep their values.
    for (int entry = 0; entry < 2; ++entry) {
        manager.links[entry].tag = nullptr;
        manager.links[entry].slot = 0;
        manager.links[entry].extra = 0;
    }
    manager.lockByte = 0;
    manager.targetMenuLock = 0;
    manager.spareWord = 0;
    manager.spareByte = 0;
    manager.unitMoved = 0;
    return tag;
}

namespace {

// The row and mode tests here are passed to FindTaskByKind, which checks the kind first, so they
// are asked only of command menus and map-target windows respectively.
bool IsFreeCursorMenu(KZT_UITask* task) { return GetCommandMenuRow(task) == kFreeCursorMenuRow; }
bool IsInputOn(KZT_UITask* task) { return (task->stateFlags & kTaskInputOff) == 0; }
bool IsChoosingASquad(KZT_UITask* task) { return GetSelectMapTargetMode(task) == 2; }

rask::mt::TagDun* LinkTagOf(const KZT_UITask* task) { return task != nullptr ? task->link.tag : nullptr; }

}  // namespace

rask::mt::TagDun* FindCommandMenuOfFreeCursor() {
    return LinkTagOf(GetMapTaskMng().FindTaskByKind(kCommandMenuTask, IsFreeCursorMenu));
}

rask::mt::TagDun* FindPlacedTagAt(int32_t x, int32_t y) {
    // Cells must fit in 16 bits: an x of 65537 would be looked up as 1.
    return FindTagAtPosition(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

vela::mt::Coordinator* FindPlacedTagMemberAt(int32_t x, int32_t y) {
    rask::mt::TagDun* tag = FindPlacedTagAt(x, y);
    if (tag == nullptr || GetTagSlotCount(tag) <= 0) return nullptr;
    return GetTagSlotUnit(tag, 0);
}

rask::mt::TagDun* GetCommandMenuTarget(bool strict) {
    KZT_UI_TaskMng& manager = GetMapTaskMng();
    rask::mt::TagDun* tag = LinkTagOf(manager.FindTaskByKind(kCommandMenuTask, IsFreeCursorMenu));
    // A strict query ignores the menu's squad during battle preparation; a plain one does not look
    // for that window.
    if (strict && (tag == nullptr || manager.FindTaskByKind(kBattlePrepareTask) != nullptr)) return nullptr;
    return tag;
}

bool IsFreeCursorActive() { return GetMapTaskMng().FindTaskByKind(kFreeCursorTask, IsInputOn) != nullptr; }

rask::mt::TagDun* GetSelectMapTargetTag() {
    return LinkTagOf(GetMapTaskMng().FindTaskByKind(kSelectMapTargetTask, IsChoosingASquad));
}

rask::mt::TagDun* GetUnitMoveTarget() {
    return LinkTagOf(GetMapTaskMng().FindTaskByKind(kUnitMoveTask, IsInputOn));
}
