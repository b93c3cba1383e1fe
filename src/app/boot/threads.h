// Named worker threads and the thread registry.
//
// Every worker thread of the program starts through CreateNamedThread, which gives it a stack of at least 64 KB and
// a name (Linux keeps the first 15 characters), and enters it in a registry of 1024 entries that the worker leaves
// through ExitNamedThread. All threads are created on the main thread, so the registry is not locked.
#pragma once
#include "platform/os/thread.h"

#include <cstdint>

inline constexpr int kThreadRegistrySize = 1024;
inline constexpr int32_t kMinimumThreadStack = 65536;
inline constexpr const char* kDefaultThreadName = "DUN_DEFAULT_THREAD";

// Thread priorities as the callers pass them. Each is recorded in the registry and applied as far as Linux lets an
// unprivileged process: a priority below normal raises the thread's nice value (plat::os::ApplyThreadPriority);
// normal and above run at the process's own nice value, since lowering it needs privileges.
inline constexpr int kThreadPriorityNormal = 0;
inline constexpr int kThreadPriorityBelowNormal = -1;

struct ThreadRegistryEntry {
    uint8_t inUse = 0;
    uint32_t threadId = 0;
    int32_t priority = 0;   // as asked for
    int32_t niceValue = 0;  // what the thread runs at (-100 when the kernel refused the change)
    plat::os::ThreadHandle handle;
};

// Starts entry(parameter) with max(stackSize, 65536) bytes of stack, named `name` (null: "DUN_DEFAULT_THREAD"), at
// `priority` (see above). Returns the registry slot, or -1 when the thread did not start or the registry is full
// (the thread still runs).
int CreateNamedThread(plat::os::ThreadProc entry, const char* name, int32_t stackSize, int priority, void* parameter);

// Frees the calling thread's registry entry and ends the thread with exit code 0. A worker's last act.
[[noreturn]] void ExitNamedThread();

void ClearThreadRegistry();
// Marks every free entry as used, as threads that ended without leaving it would: the next CreateNamedThread
// finds the registry full. Tests.
void OccupyFreeThreadEntries();

// The registry entry of a slot (for waiting on a worker, and for tests).
const ThreadRegistryEntry& GetThreadRegistryEntry(int slot);
