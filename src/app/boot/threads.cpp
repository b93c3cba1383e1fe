/*
 * Runs worker threads through a fixed table. Creation starts a thread suspended, sets its
 * priority, takes the first free slot and lets it run; the thread later finds its entry by its own
 * id and frees the slot for reuse.
 */
#include "app/boot/threads.h"

#include <algorithm>
#include <array>

namespace {

std::array<ThreadRegistryEntry, kThreadRegistrySize>& Entries() {
    static std::array<ThreadRegistryEntry, kThreadRegistrySize> entries;
    return entries;
}

}  // namespace

int CreateNamedThread(plat::os::ThreadProc entry, const char* name, int32_t stackSize, int priority,
                      void* parameter) {
    const int32_t stack = std::max(stackSize, kMinimumThreadStack);
    plat::os::ThreadHandle handle =
        plat::os::StartThread(entry, parameter, name != nullptr ? name : kDefaultThreadName,
                              static_cast<std::size_t>(stack), /*suspended=*/true);
    if (!handle.Valid()) return -1;
    // The thread runs only once it is registered, so a worker that ends at once still finds its entry.
    struct ResumeOnExit {
        // A separate copy, since the original handle is moved into the registry before this
        // destructor runs. Both returns below pass through it, so a thread that finds no slot is
        // still resumed.
        plat::os::ThreadHandle handle;
        ~ResumeOnExit() { handle.Resume(); }
    } resume{handle};
    // Applied before the thread runs its procedure.
    const int niceValue = plat::os::ApplyThreadPriority(handle.Id(), priority);

    for (int slot = 0; slot < kThreadRegistrySize; ++slot) {
        ThreadRegistryEntry& e = Entries()[slot];
        if (e.inUse == 0) {
            e.threadId = handle.Id();
            e.inUse = 1;
            e.priority = priority;
            e.niceValue = niceValue;
            e.handle = std::move(handle);
            return slot;
        }
    }
    return -1;
}

void ExitNamedThread() {
    const uint32_t self = plat::os::CurrentThreadId();
    for (ThreadRegistryEntry& e : Entries()) {
        if (e.inUse != 0 && e.threadId == self) {
            // Only the mark is cleared; the id, priorities and handle stay readable until the slot
            // is taken again or the registry is cleared.
            e.inUse = 0;
            break;
        }
    }
    plat::os::ExitCurrentThread(0);
}

void ClearThreadRegistry() {
    for (ThreadRegistryEntry& e : Entries()) e = {};
}

void OccupyFreeThreadEntries() {
    for (ThreadRegistryEntry& e : Entries()) e.inUse = 1;
}

const ThreadRegistryEntry& GetThreadRegistryEntry(int slot) {
    // Out-of-range slots, including the -1 of a failed creation, read as an entry not in use.
    static const ThreadRegistryEntry kNone;
    if (slot < 0 || slot >= kThreadRegistrySize) return kNone;
    return Entries()[slot];
}
