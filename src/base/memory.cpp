#include "base/memory.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <type_traits>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kPageBytes = 4096;

bool AllZero(const unsigned char* bytes, std::size_t size) {
    // Eight bytes at a time, or-ed together so that the loop has no early exit to stall on.
    uint64_t any = 0;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        any |= word;
    }
    for (; i < size; ++i) any |= bytes[i];
    return any == 0;
}

// The length of the piece of [at, end) up to the next page boundary.
std::size_t PieceToPageEnd(const unsigned char* at, const unsigned char* end) {
    const auto address = reinterpret_cast<std::uintptr_t>(at);
    const std::size_t toBoundary = kPageBytes - address % kPageBytes;
    return std::min(toBoundary, static_cast<std::size_t>(end - at));
}

// True when the page holding `at` was never written nor read in: the system has no page for it, neither in memory
// nor in swap, so its bytes are zero (a private page of the program's own). Looking at it by reading would make the
// system give it a page of its own on some kernels; the page map tells without touching it. False when the page map
// cannot be read.
bool NeverTouched(const void* at) {
    static const int pageMap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (pageMap < 0) return false;
    uint64_t entry = 0;
    const auto page = static_cast<off_t>(reinterpret_cast<std::uintptr_t>(at) / kPageBytes);
    if (pread(pageMap, &entry, sizeof entry, page * static_cast<off_t>(sizeof entry)) != sizeof entry) return false;
    constexpr uint64_t kPresent = uint64_t{1} << 63;
    constexpr uint64_t kSwapped = uint64_t{1} << 62;
    return (entry & (kPresent | kSwapped)) == 0;
}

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

void ZeroSparingPages(void* bytes, std::size_t size) {
    auto* at = static_cast<unsigned char*>(bytes);
    const unsigned char* end = at + size;
    while (at < end) {
        const std::size_t piece = PieceToPageEnd(at, end);
        if (!NeverTouched(at) && !AllZero(at, piece)) std::memset(at, 0, piece);
        at += piece;
    }
}

void CopySparingPages(void* destination, const void* source, std::size_t size) {
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    const unsigned char* end = to + size;
    while (to < end) {
        const std::size_t piece = PieceToPageEnd(to, end);
        // The piece of the source may lie across two pages.
        const bool zeroSource = (NeverTouched(from) && NeverTouched(from + piece - 1)) || AllZero(from, piece);
        if (!zeroSource || !(NeverTouched(to) || AllZero(to, piece))) std::memcpy(to, from, piece);
        to += piece;
        from += piece;
    }
}

void InitAllocationRegistry() {
    AllocationRegistry& r = Registry();
    std::lock_guard guard(r.lock);
    static_assert(std::is_trivially_copyable_v<RegistryEntry>);
    ZeroSparingPages(r.entries.data(), sizeof r.entries);  // empty entries are all zero bytes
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
