#include "platform/os/thread.h"

#include "platform/os/fault.h"
#include "platform/os/sync.h"

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace plat::os {

struct ThreadHandle::State {
    ThreadProc proc = nullptr;
    void* parameter = nullptr;
    uint32_t id = 0;
    uint32_t exitCode = 0;
    ManualResetEvent ended;
    ManualResetEvent idKnown;
    ManualResetEvent resumed;
    char name[16] = {};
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

bool ThreadHandle::Wait(int32_t timeoutMs) const {
    return state_ && state_->ended.Wait(timeoutMs);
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
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    const std::size_t minimum = std::max<std::size_t>(PTHREAD_STACK_MIN, 64 * 1024);
    pthread_attr_setstacksize(&attr, std::max(stackSize, minimum));

    auto* owned = new std::shared_ptr<ThreadHandle::State>(state);
    pthread_t thread;
    const int rc = pthread_create(&thread, &attr, ThreadTrampoline, owned);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete owned;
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
