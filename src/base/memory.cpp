#include "base/memory.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <mutex>

namespace {

struct RegistryEntry {
    void* block = nullptr;
    std::size_t size = 0;
};

struct AllocationRegistry {
    std::mutex lock;
    std::array<RegistryEntry, kAllocationRegistrySize> entries{};
    int32_t releaseAllRequested = 0;
};

AllocationRegistry& Registry() {
    static AllocationRegistry registry;
    return registry;
}

}  // namespace

void* AlignedAlloc16(std::size_t size) {
    void* block = nullptr;
    if (posix_memalign(&block, 16, size == 0 ? 1 : size) != 0) return nullptr;
    return block;
}

void* AlignedAlloc(std::size_t size, std::size_t alignment) {
    void* block = nullptr;
    if (posix_memalign(&block, alignment < 16 ? 16 : alignment, size == 0 ? 1 : size) != 0) return nullptr;
    return block;
}

void AlignedFree(void* block) { std::free(block); }

void AlignedFreeSized(void* block, std::size_t) { std::free(block); }

// calloc blocks are aligned for max_align_t (16 bytes here), are released by AlignedFree, and large ones come
// zeroed straight from fresh pages instead of being cleared by hand.
static_assert(alignof(std::max_align_t) >= 16);

void* AllocateZeroedBuffer(std::size_t size, bool keepUnregistered) {
    void* block = std::calloc(size == 0 ? 1 : size, 1);
    if (block != nullptr && !keepUnregistered) RegisterAllocation(block, size);
    return block;
}

void InitAllocationRegistry() {
    AllocationRegistry& r = Registry();
    std::lock_guard guard(r.lock);
    r.entries.fill({});
    r.releaseAllRequested = 0;
}

void* RegisterAllocation(void* block, std::size_t size) {
    AllocationRegistry& r = Registry();
    std::lock_guard guard(r.lock);
    for (RegistryEntry& entry : r.entries) {
        if (entry.block == nullptr) {
            entry = {block, size};
            break;
        }
    }
    return block;
}

void UnregisterAllocation(void* block) {
    if (block == nullptr) return;
    AllocationRegistry& r = Registry();
    std::lock_guard guard(r.lock);
    for (RegistryEntry& entry : r.entries) {
        if (entry.block == block) {
            entry = {};
            break;
        }
    }
}

void RequestReleaseAll() {
    AllocationRegistry& r = Registry();
    std::lock_guard guard(r.lock);
    r.releaseAllRequested = 1;
}

int IsReleaseAllRequested() {
    AllocationRegistry& r = Registry();
    std::lock_guard guard(r.lock);
    return r.releaseAllRequested;
}

void FreeAllRegisteredAllocations() {
    AllocationRegistry& r = Registry();
    std::lock_guard guard(r.lock);
    for (RegistryEntry& entry : r.entries) {
        if (entry.block != nullptr) AlignedFree(entry.block);
        entry = {};
    }
    r.releaseAllRequested = 0;
}

int CountRegisteredAllocations() {
    AllocationRegistry& r = Registry();
    std::lock_guard guard(r.lock);
    int count = 0;
    for (const RegistryEntry& entry : r.entries) count += entry.block != nullptr ? 1 : 0;
    return count;
}
