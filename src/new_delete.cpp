// The program's global allocation and release operators: 16-byte aligned heap blocks, null on failure.
#include "base/memory.h"

#include <cstdlib>
#include <new>

namespace {

// Counted per thread: a path measured on one thread is not charged with what the workers allocate meanwhile.
thread_local uint64_t g_allocationCount = 0;

void* AllocateAligned(std::size_t size, std::size_t alignment) {
    // Counts requests, so a failed one is included and releases never lower it.
    ++g_allocationCount;
    // posix_memalign takes only powers of two that are multiples of the pointer size; raising
    // small values to 16 meets that for them and keeps the minimum every form of new relies on.
    if (alignment < 16) alignment = 16;
    void* block = nullptr;
    // For size 0 posix_memalign may give null, which would look like a failure, so one byte is
    // requested and each block has its own address.
    if (posix_memalign(&block, alignment, size == 0 ? 1 : size) != 0) return nullptr;
    return block;
}

}  // namespace

// Gives the calling thread's count only; to measure a path, take the difference of two readings on
// the same thread.
uint64_t CountHeapAllocations() { return g_allocationCount; }

void* operator new(std::size_t size) { return AllocateAligned(size, 16); }
void* operator new[](std::size_t size) { return AllocateAligned(size, 16); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateAligned(size, 16); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateAligned(size, 16); }
void* operator new(std::size_t size, std::align_val_t al) { return AllocateAligned(size, static_cast<std::size_t>(al)); }
void* operator new[](std::size_t size, std::align_val_t al) {
    return AllocateAligned(size, static_cast<std::size_t>(al));
}
void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, static_cast<std::size_t>(al));
}

// Blocks from posix_memalign are released with free whatever their alignment, so every form of
// delete ignores the size and alignment it is given. New and delete must stay replaced together
// for this to hold.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
