// Threads of the platform layer: named POSIX threads that can be waited for.
#pragma once
#include <cstdint>
#include <memory>

namespace plat::os {

// Thread procedure with the shape the system's workers use: one parameter, an exit code.
using ThreadProc = uint32_t (*)(void* parameter);

class ThreadHandle {
public:
    ThreadHandle() = default;
    bool Valid() const { return state_ != nullptr; }
    uint32_t Id() const;
    // Waits until the thread has ended; timeoutMs < 0 waits without limit. True when it has ended: its procedure has
    // returned, its thread-local objects are destroyed and the kernel thread is gone.
    bool Wait(int32_t timeoutMs = -1) const;
    // The thread procedure's result once it has ended (0 before).
    uint32_t ExitCode() const;
    // Lets a thread started suspended run its procedure.
    void Resume() const;

    struct State;
private:
    friend ThreadHandle StartThread(ThreadProc, void*, const char*, std::size_t, bool);
    explicit ThreadHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

// Starts a thread running proc(parameter) with the given stack size (bytes, at least the system minimum)
// and name (cut to the 15 characters Linux keeps). A suspended thread waits for Resume before running proc; its id
// is known at once. Every thread gets its own alternate signal stack, so a fault handler can report even a stack
// overflow on it. No one has to wait for a thread: once its last handle is gone it releases itself when it ends. An
// invalid handle means the thread could not start.
ThreadHandle StartThread(ThreadProc proc, void* parameter, const char* name, std::size_t stackSize,
                         bool suspended = false);

// Applies a thread priority of the system's scale (0 normal, -1 below normal, -2 lowest, -15 idle; positive values
// above normal) to thread `threadId` as far as Linux allows an unprivileged process: a negative priority raises the
// thread's nice value above the process's (by 5 for -1, 10 for -2, to 19 below that); normal and higher keep the
// process's nice value, since lowering it needs privileges. Returns the nice value the thread runs at, or -100 when
// the kernel refused.
int ApplyThreadPriority(uint32_t threadId, int priority);

// Ends the calling thread at once, as if its procedure had returned `code`. Only for threads made by StartThread.
[[noreturn]] void ExitCurrentThread(uint32_t code);

// The kernel's id of the calling thread (never 0).
uint32_t CurrentThreadId();

// Name of the calling thread as the kernel holds it.
void GetCurrentThreadName(char (&out)[16]);

}  // namespace plat::os
