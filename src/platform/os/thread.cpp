#include "platform/os/thread.h"

#include "platform/os/fault.h"
#include "platform/os/sync.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cerrno>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace plat::os {

// Shared by the handles and the thread itself. The thread is joinable: a wait joins it once it has left its
// procedure, so a wait that succeeds means the thread's last code (thread-local destructors, the C library's exit
// path) has run and the kernel has released it. If every handle goes without a join, the last owner detaches it.
struct ThreadHandle::State {
    ThreadProc proc = nullptr;
    void* parameter = nullptr;
    uint32_t id = 0;
    uint32_t exitCode = 0;
    ManualResetEvent ended;
    ManualResetEvent idKnown;
    ManualResetEvent resumed;
    char name[16] = {};
    pthread_t thread{};
    std::timed_mutex joinLock;  // one waiter joins; the others wait for it within their own time limit
    bool joined = false;

    ~State() {
        if (!joined) pthread_detach(thread);
    }
};

namespace {

struct ExitRequest {
    uint32_t code;
};

// Marks the thread as ended however its procedure leaves (return or ExitCurrentThread's unwinding).
struct EndMarker {
    std::shared_ptr<ThreadHandle::State> state;
    ~EndMarker() { state->ended.Set(); }
};

void* ThreadTrampoline(void* raw) {
    auto* owned = static_cast<std::shared_ptr<ThreadHandle::State>*>(raw);
    EndMarker marker{std::move(*owned)};
    delete owned;
    ThreadHandle::State& state = *marker.state;
    if (state.name[0] != '\0') pthread_setname_np(pthread_self(), state.name);
    PrepareThreadForFaults();
    state.id = CurrentThreadId();
    state.idKnown.Set();
    state.resumed.Wait();
    try {
        state.exitCode = state.proc(state.parameter);
    } catch (const ExitRequest& request) {
        state.exitCode = request.code;
    }
    return nullptr;
}

}  // namespace

uint32_t ThreadHandle::Id() const {
    if (!state_) return 0;
    state_->idKnown.Wait();
    return state_->id;
}

namespace {

timespec MonotonicDeadline(int32_t timeoutMs) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    constexpr long kNanosPerSecond = 1000000000L;
    const long nanos = now.tv_nsec + static_cast<long>(timeoutMs % 1000) * 1000000L;
    now.tv_sec += timeoutMs / 1000 + nanos / kNanosPerSecond;
    now.tv_nsec = nanos % kNanosPerSecond;
    return now;
}

}  // namespace

bool ThreadHandle::Wait(int32_t timeoutMs) const {
    if (!state_) return false;
    State& state = *state_;
    // The procedure has ended once `ended` is set; what remains of the thread is short, but only the join says it
    // is over.
    if (timeoutMs < 0) {
        state.ended.Wait();
        const std::lock_guard lock(state.joinLock);
        if (!state.joined && !pthread_equal(state.thread, pthread_self())) {
            state.joined = pthread_join(state.thread, nullptr) == 0;
        }
        return state.joined;
    }
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const timespec deadline = MonotonicDeadline(timeoutMs);
    if (!state.ended.Wait(timeoutMs)) return false;
    const std::unique_lock lock(state.joinLock, limit);
    if (!lock.owns_lock()) return false;
    if (!state.joined && !pthread_equal(state.thread, pthread_self())) {
        state.joined = pthread_clockjoin_np(state.thread, nullptr, CLOCK_MONOTONIC, &deadline) == 0;
    }
    return state.joined;
}

uint32_t ThreadHandle::ExitCode() const {
    return state_ && state_->ended.IsSet() ? state_->exitCode : 0;
}

void ThreadHandle::Resume() const {
    if (state_) state_->resumed.Set();
}

ThreadHandle StartThread(ThreadProc proc, void* parameter, const char* name, std::size_t stackSize, bool suspended) {
    if (proc == nullptr) return {};
    auto state = std::make_shared<ThreadHandle::State>();
    if (!suspended) state->resumed.Set();
    state->proc = proc;
    state->parameter = parameter;
    if (name != nullptr) {
        std::strncpy(state->name, name, sizeof state->name - 1);
    }

    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return {};
    const std::size_t minimum = std::max<std::size_t>(PTHREAD_STACK_MIN, 64 * 1024);
    pthread_attr_setstacksize(&attr, std::max(stackSize, minimum));

    // The new thread may drop its share before this one returns, so the handle's share is taken first and the
    // thread's id is stored while this function still owns the state.
    auto* owned = new std::shared_ptr<ThreadHandle::State>(state);
    const int rc = pthread_create(&state->thread, &attr, ThreadTrampoline, owned);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete owned;
        state->joined = true;  // nothing to detach
        return {};
    }
    return ThreadHandle(std::move(state));
}

void ExitCurrentThread(uint32_t code) {
    // Unwinds to the trampoline so that destructors on the thread's stack run.
    throw ExitRequest{code};
}

int ApplyThreadPriority(uint32_t threadId, int priority) {
    errno = 0;
    const int processNice = getpriority(PRIO_PROCESS, 0);
    if (processNice == -1 && errno != 0) return -100;
    int nice = processNice;
    if (priority == -1) {
        nice = processNice + 5;
    } else if (priority == -2) {
        nice = processNice + 10;
    } else if (priority < -2) {
        nice = 19;
    }
    nice = std::min(nice, 19);
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), nice) != 0) return -100;
    return nice;
}

uint32_t CurrentThreadId() {
    return static_cast<uint32_t>(syscall(SYS_gettid));
}

void GetCurrentThreadName(char (&out)[16]) {
    out[0] = '\0';
    pthread_getname_np(pthread_self(), out, sizeof out);
}

}  // namespace plat::os
