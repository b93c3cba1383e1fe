// Execution tasks: invisible tasks that let the UI work over frames without a state machine of its own. They wait
// a number of frames, watch an integer, call a step function until it gives an expected value, or run a row of
// child tasks one after the other, and then call back. All of them do nothing while suspended (state flags 3).
#pragma once
#include "ui/task_manager.h"

#include <cstdint>

// The base of the execution tasks: `opened` is 1 once the task was built or opened.
class KZT_UIT_Exec : public KZT_UITask {
public:
    int Open(void* parameters, const KZT_TagCoordSet* source) override;

    uint8_t opened = 1;

protected:
    // The common open step: opened, the link copied (or cleared), the state flags cleared.
    void OpenExec(const KZT_TagCoordSet* source);
};

using ExecCallback = int (*)(KZT_UITask* task, uint64_t* userWords);
using ExecPredicate = bool (*)(KZT_UITask* task, uint64_t* userWords);
using ExecStep = int (*)(uint64_t* userWord, KZT_UITask* task);

// Kind 35: calls back after a number of frames, then every frame until the callback gives non-zero.
struct WaitExecParams {
    int32_t frames = 0;
    ExecCallback callback = nullptr;
    uint64_t userWords[3] = {};
};

class KZT_UIT_WaitExec : public KZT_UIT_Exec {
public:
    // `parameters` points at a pointer to a WaitExecParams.
    int Open(void* parameters, const KZT_TagCoordSet* source) override;
    int Update(int unused) override;

    int32_t framesLeft = 0;
    ExecCallback callback = nullptr;
    uint64_t userWords[3] = {};
};

// Kind 36: runs its action every frame while the watched int meets the mode's condition against the value (0 equal,
// 1 different, 2 greater, 3 less, 4 the predicate holds or is null; other modes never), until the action gives
// non-zero.
struct WatchExecParams {
    const int32_t* watched = nullptr;
    int32_t value = 0;
    int32_t mode = 0;
    ExecPredicate predicate = nullptr;
    ExecCallback action = nullptr;
    uint64_t userWords[3] = {};
};

class KZT_UIT_WatchExec : public KZT_UIT_Exec {
public:
    int Open(void* parameters, const KZT_TagCoordSet* source) override;
    int Update(int unused) override;

    const int32_t* watched = nullptr;
    int32_t value = 0;
    int32_t mode = 0;
    ExecPredicate predicate = nullptr;
    ExecCallback action = nullptr;
    uint64_t userWords[3] = {};
};

// Kind 37: calls the step every frame until it gives the expected value, then the done function (result 1 without
// one) and tells the parent: message (0, 25), then NotifyParent(3).
struct ExFuncExecParams {
    ExecStep step = nullptr;
    int32_t expected = 0;
    ExecStep done = nullptr;
    uint64_t userWord1 = 0;
    uint64_t userWord2 = 0;
};

class KZT_UIT_ExFuncExec : public KZT_UIT_Exec {
public:
    int Open(void* parameters, const KZT_TagCoordSet* source) override;
    int Update(int unused) override;

    ExecStep step = nullptr;
    int32_t expected = 0;
    ExecStep done = nullptr;
    uint64_t userWord1 = 0;
    uint64_t userWord2 = 0;
};

// Kind 48: runs the children its holder opened into `children`, one at a time, each from the frame after the one
// before it ended; when none is left it calls the completion, wakes the parent and returns `result`.
class KZT_UIT_SerialExec : public KZT_UIT_Exec {
public:
    int Open(void* parameters, const KZT_TagCoordSet* source) override;
    int Update(int unused) override;
    void Close(int unused) override;

    KZT_UI_TaskMng children;
    int32_t result = 1;
    void (*completion)(KZT_UITask* task) = nullptr;
    uint64_t userWords[8] = {};
};

// Wait callbacks (frames 2, one argument: the task to wake). They wake it (RemoveStateFlags(3), and for the first
// one the reactivate message (0, 0)) when the wait task's manager lists it; a null task to wake keeps waiting.
int ReactivateAfterWait(KZT_UITask* waitTask, uint64_t* userWords);
int ReactivateAfterWaitSilently(KZT_UITask* waitTask, uint64_t* userWords);

inline constexpr int kWaitExecTask = 35;
inline constexpr int kWatchExecTask = 36;
inline constexpr int kExFuncExecTask = 37;
inline constexpr int kSerialExecTask = 48;
