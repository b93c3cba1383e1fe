/*
 * Keeps one process-wide set of callbacks and routes the file system's allocations, frees and
 * error messages through it. Without an allocator pair, blocks come from the C heap; without an
 * error callback, messages are dropped.
 */
#include "platform/fs/kit_memory.h"

#include <atomic>
#include <cstdlib>

namespace plat::fs {

namespace {

struct KitCallbacks {
    AllocateCallback allocate = nullptr;
    FreeCallback release = nullptr;
    void* memoryContext = nullptr;
    ErrorCallback error = nullptr;
    void* errorContext = nullptr;
};

// Set on the main thread before the file system starts; read by its reader thread afterwards.
KitCallbacks& Callbacks() {
    static KitCallbacks callbacks;
    return callbacks;
}

}  // namespace

void SetMemoryCallbacks(AllocateCallback allocate, FreeCallback release, void* context) {
    KitCallbacks& c = Callbacks();
    // The pair is taken whole or not at all, so a block from one allocator is not released by the
    // other. For the same reason the pair must not change while a block is held.
    const bool both = allocate != nullptr && release != nullptr;
    c.allocate = both ? allocate : nullptr;
    c.release = both ? release : nullptr;
    c.memoryContext = both ? context : nullptr;
}

void SetErrorCallback(ErrorCallback callback, void* context) {
    Callbacks().error = callback;
    Callbacks().errorContext = context;
}

void* KitAllocate(std::size_t size) {
    const KitCallbacks& c = Callbacks();
    if (c.allocate != nullptr) return c.allocate(c.memoryContext, size == 0 ? 1 : size);
    void* block = nullptr;
    // A zero size asks for one byte, so null means failure and not an empty block.
    return posix_memalign(&block, 16, size == 0 ? 1 : size) == 0 ? block : nullptr;
}

void KitFree(void* block) {
    if (block == nullptr) return;
    const KitCallbacks& c = Callbacks();
    if (c.release != nullptr) {
        c.release(c.memoryContext, block);
    } else {
        std::free(block);
    }
}

void ReportKitError(const char* message) {
    const KitCallbacks& c = Callbacks();
    if (c.error != nullptr) c.error(c.errorContext, message);
}

}  // namespace plat::fs
