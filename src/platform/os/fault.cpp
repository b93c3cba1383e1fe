#include "platform/os/fault.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <memory>
#include <new>
#include <fcntl.h>
#include <unistd.h>

namespace plat::os {

namespace {

constexpr std::array<int, 5> kFaultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kAltStackSize = 64 * 1024;

std::atomic<FaultHandler> gHandler{nullptr};
std::atomic<int> gExitStatus{-1};

void OnSignal(int signal, siginfo_t* info, void* context) {
    // A second fault while reporting falls through to the default action.
    for (int s : kFaultSignals) std::signal(s, SIG_DFL);
    FaultInfo fault;
    fault.signal = signal;
    fault.code = info != nullptr ? info->si_code : 0;
    fault.address = info != nullptr ? info->si_addr : nullptr;
    fault.context = context;
    if (FaultHandler handler = gHandler.load()) handler(fault);
    _exit(gExitStatus.load());
}

}  // namespace

// The calling thread's alternate stack. Heap memory, not a thread_local array: static TLS lives on every thread's
// stack and would eat small ones. At thread exit the stack is switched off before its memory goes.
struct AltStack {
    std::unique_ptr<unsigned char[]> memory;
    ~AltStack() {
        if (!memory) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
};

void PrepareThreadForFaults() {
    thread_local AltStack altStack;
    if (altStack.memory) return;
    altStack.memory.reset(new (std::nothrow) unsigned char[kAltStackSize]);
    if (!altStack.memory) return;
    stack_t stack{};
    stack.ss_sp = altStack.memory.get();
    stack.ss_size = kAltStackSize;
    stack.ss_flags = 0;
    if (sigaltstack(&stack, nullptr) != 0) altStack.memory.reset();
}

void InstallFaultHandler(FaultHandler handler, int exitStatus) {
    // Load the unwinder now; backtrace() may allocate on first use, which is not safe inside the handler.
    void* frames[2];
    backtrace(frames, 2);

    gHandler.store(handler);
    gExitStatus.store(exitStatus);
    PrepareThreadForFaults();
    struct sigaction action{};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int s : kFaultSignals) sigaction(s, &action, nullptr);
}

void RemoveFaultHandler() {
    for (int s : kFaultSignals) std::signal(s, SIG_DFL);
    gHandler.store(nullptr);
}

bool IsDebuggerAttached() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return false;
    char line[256];
    bool attached = false;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            attached = std::strtol(line + 10, nullptr, 10) != 0;
            break;
        }
    }
    std::fclose(status);
    return attached;
}

int CaptureBacktrace(std::span<void*> frames) {
    if (frames.empty()) return 0;
    return backtrace(frames.data(), static_cast<int>(std::min<std::size_t>(frames.size(), 1024)));
}

void WriteBacktraceFrames(int fd, std::span<void* const> frames) {
    backtrace_symbols_fd(frames.data(), static_cast<int>(std::min<std::size_t>(frames.size(), 1024)), fd);
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default: return "signal";
    }
}

}  // namespace plat::os
