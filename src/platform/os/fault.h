// Fatal signals (the faults a structured-exception handler would see) and the debugger check.
#pragma once
#include <cstdint>
#include <span>

namespace plat::os {

// The fault as the handler sees it: the signal, its code, the faulting address and the thread's machine context
// (a ucontext_t*, valid only inside the handler).
struct FaultInfo {
    int signal = 0;
    int code = 0;
    const void* address = nullptr;
    void* context = nullptr;
};

// Called on the faulting thread, on an alternate stack, with further faults' handlers reset to the default.
// It must not return normally; the platform ends the process with status `exitStatus` if it does.
using FaultHandler = void (*)(const FaultInfo& info);

// Installs `handler` for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT. The process then ends with exitStatus after
// the handler has run. Idempotent; the last handler installed wins.
void InstallFaultHandler(FaultHandler handler, int exitStatus);

// Restores the default action of the five signals.
void RemoveFaultHandler();

// Gives the calling thread an alternate signal stack (faults from stack overflow still reach the handler).
// The main thread gets one from InstallFaultHandler, every thread of StartThread one as it starts.
void PrepareThreadForFaults();

// True when a tracer (a debugger) is attached: TracerPid in /proc/self/status is not 0.
bool IsDebuggerAttached();

// Fills `frames` with the return addresses of the calling thread's stack, innermost first; the number filled.
// Safe to call from the fault handler (the unwinder is loaded when the handler is installed).
int CaptureBacktrace(std::span<void*> frames);

// Writes captured frames to a file descriptor, one frame a line ("module(+offset) [address]"); safe in the fault
// handler. Frames captured on one thread can be written from another.
void WriteBacktraceFrames(int fd, std::span<void* const> frames);

// Name of a signal ("SIGSEGV", ...), or "signal" for others.
const char* SignalName(int signal);

}  // namespace plat::os
