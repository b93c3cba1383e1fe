/*
 * Tasks that hold back an action until a condition is met: a frame count, a watched value, a step
 * function's result, or the end of a row of child tasks. The first three copy their parameter
 * record in Open, and their Update returns kTaskKeepRunning until the condition holds, then passes
 * on the callback's result. A helper opens a wait from another window, and two ready-made
 * callbacks wake a suspended task after it.
 */
#include "ui/exec_tasks.h"

#include "data/providers/command_menu_row.h"
#include "base/resource_mng.h"

namespace {

// The record an execution task's parameter argument points at through one more pointer; null when either is.
template <typename Params>
const Params* ParamsOf(void* parameters) {
    // The argument is the address of a pointer to the record, not of the record itself.
    return parameters != nullptr ? *static_cast<const Params* const*>(parameters) : nullptr;
}

int Reactivate(KZT_UITask* waitTask, uint64_t* userWords, bool withMessage) {
    auto* target = reinterpret_cast<KZT_UITask*>(static_cast<uintptr_t>(userWords[0]));
    if (target == nullptr) return 0;
    // The target may have closed during the wait, so it is looked up by address in the owner's
    // list before it is touched. The result is 1 even when it is gone.
    if (waitTask != nullptr && waitTask->owner != nullptr && waitTask->owner->IsListed(target)) {
        target->RemoveStateFlags(kTaskSuspended);
        if (withMessage) target->OnMessage(0, 0, nullptr);
    }
    return 1;
}

}  // namespace

void KZT_UIT_Exec::OpenExec(const KZT_TagCoordSet* source) {
    opened = 1;
    TakeOpenLink(source);
}

int KZT_UIT_Exec::Open(void*, const KZT_TagCoordSet*) {
    opened = 1;
    return 0;
}

int KZT_UIT_WaitExec::Open(void* parameters, const KZT_TagCoordSet* source) {
    OpenExec(source);
    if (const WaitExecParams* params = ParamsOf<WaitExecParams>(parameters)) {
        framesLeft = params->frames;
        callback = params->callback;
        for (int i = 0; i < 3; ++i) userWords[i] = params->userWords[i];
    }
    return 0;
}

int KZT_UIT_WaitExec::Update(int) {
    // The count runs down even while the task is suspended; only the callback is held back. With 3
    // frames, two updates return early and the third calls the callback. At 0 it is called on
    // every unsuspended update for as long as it returns kTaskKeepRunning.
    if (framesLeft != 0 && --framesLeft != 0) return kTaskKeepRunning;
    if (IsSuspended()) return kTaskKeepRunning;
    // Without its callback the wait has nothing to do and ends.
    return callback != nullptr ? callback(this, userWords) : kTaskFinished;
}

int KZT_UIT_WatchExec::Open(void* parameters, const KZT_TagCoordSet* source) {
    OpenExec(source);
    if (const WatchExecParams* params = ParamsOf<WatchExecParams>(parameters)) {
        // Only the pointer is copied, so the watched value must outlive this task.
        watched = params->watched;
        value = params->value;
        mode = params->mode;
        predicate = params->predicate;
        action = params->action;
        for (int i = 0; i < 3; ++i) userWords[i] = params->userWords[i];
    }
    return 0;
}

int KZT_UIT_WatchExec::Update(int) {
    if (IsSuspended()) return kTaskKeepRunning;
    // The watched pointer is required in mode 4 too, although only the predicate decides there.
    if (watched == nullptr || action == nullptr) return kTaskFinished;
    bool holds = false;
    switch (mode) {
        case 0: holds = *watched == value; break;
        case 1: holds = *watched != value; break;
        case 2: holds = *watched > value; break;
        case 3: holds = *watched < value; break;
        // Without a predicate the condition holds at once.
        case 4: holds = predicate == nullptr || predicate(this, userWords); break;
        // An unknown mode never holds, so the task keeps running until something else ends it.
        default: break;
    }
    return holds ? action(this, userWords) : kTaskKeepRunning;
}

int KZT_UIT_ExFuncExec::Open(void* parameters, const KZT_TagCoordSet* source) {
    OpenExec(source);
    if (const ExFuncExecParams* params = ParamsOf<ExFuncExecParams>(parameters)) {
        step = params->step;
        expected = params->expected;
        done = params->done;
        userWord1 = params->userWord1;
        userWord2 = params->userWord2;
    }
    return 0;
}

int KZT_UIT_ExFuncExec::Update(int) {
    if (IsSuspended()) return kTaskKeepRunning;
    if (step == nullptr) return kTaskFinished;
    // The step runs once per update until it returns the expected value. It gets the address of
    // its user word and can keep state there between frames.
    if (step(&userWord1, this) != expected) return kTaskKeepRunning;
    const int outcome = done != nullptr ? done(&userWord2, this) : kTaskFinished;
    if (opened != 0 && parent != nullptr) {
        // The parent hears of the end only after the done callback has run.
        parent->OnMessage(0, 25, nullptr);
        NotifyParent(this, kTaskSuspended);
    }
    return outcome;
}

int KZT_UIT_SerialExec::Open(void*, const KZT_TagCoordSet* source) {
    OpenExec(source);
    return 0;
}

int KZT_UIT_SerialExec::Update(int) {
    if (IsSuspended()) return kTaskKeepRunning;
    // Only the first child is updated, and a non-zero result ends it. The next child gets its
    // first update on the following call.
    if (ListNode* node = children.list.First()) {
        KZT_UITask* child = GetListedTask(node);
        if (child != nullptr && child->skipThisFrame == 0 && child->Update(0) != 0) {
            KZT_UI_TaskMng::EndTask(node, child);
        }
    }
    // A child marked to skip misses one round only, as the marks are cleared after the update.
    for (ListNode* node = children.list.First(); node != nullptr && node != &children.list.tail; node = node->next) {
        if (KZT_UITask* child = GetListedTask(node)) child->skipThisFrame = 0;
    }
    // A task without children completes on its first unsuspended update.
    if (!children.list.IsEmpty()) return kTaskKeepRunning;
    // Runs before the result is read below, so the callback can still change what is returned.
    if (completion != nullptr) completion(this);
    if (opened != 0 && parent != nullptr) {
        if (IsListedWithOwner(this, parent)) parent->RemoveStateFlags(kTaskSuspended);
        parent->skipThisFrame = 1;
    }
    if (result == kTaskCloseAll) EndUnitActionForTask(parent);
    return result;
}

// Children still waiting their turn are closed along with the task.
void KZT_UIT_SerialExec::Close(int) { children.CloseAll(); }

KZT_UITask* KZT_UITask::OpenWaitExec(KZT_UITask* window, int32_t frames, int (*callback)(KZT_UITask*, uint64_t*),
                                     const uint64_t* arguments, int count) {
    if (window == nullptr || window->owner == nullptr) return nullptr;
    // This record lives on the stack, which works because the wait task's Open copies it while
    // OpenUITask runs.
    WaitExecParams params;
    params.frames = frames;
    params.callback = callback;
    // The count is held to 0 to 3, the number of user words: a count of 5 copies three, and null
    // arguments copy none.
    if (count < 0) count = 0;
    if (count > 3) count = 3;
    for (int i = 0; i < count && arguments != nullptr; ++i) params.userWords[i] = arguments[i];
    const WaitExecParams* record = &params;
    return OpenUITask(*window->owner, kWaitExecTask, const_cast<WaitExecParams**>(&record), &window->link);
}

int ReactivateAfterWait(KZT_UITask* waitTask, uint64_t* userWords) { return Reactivate(waitTask, userWords, true); }

int ReactivateAfterWaitSilently(KZT_UITask* waitTask, uint64_t* userWords) {
    return Reactivate(waitTask, userWords, false);
}
