// Memory and error callbacks of the file system: the program hands its own allocator to the file system, which
// takes every block it keeps (the entry tables of bound archives) from it, and an error callback that hears of
// every failed call.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

namespace plat::fs {

// Allocates `size` bytes aligned to at least 16; null on failure.
using AllocateCallback = void* (*)(void* context, std::size_t size);
using FreeCallback = void (*)(void* context, void* block);
// Told of every failed call with a short description (possibly on the reader thread). Errors are also returned as
// statuses.
using ErrorCallback = void (*)(void* context, const char* message);

// Null callbacks restore the defaults (the C heap; no error report). Set them before Initialize.
void SetMemoryCallbacks(AllocateCallback allocate, FreeCallback release, void* context);
void SetErrorCallback(ErrorCallback callback, void* context);

void* KitAllocate(std::size_t size);
void KitFree(void* block);
void ReportKitError(const char* message);

// Standard-library allocator over the memory callbacks, for the file system's containers.
template <typename T>
struct KitAllocator {
    using value_type = T;
    KitAllocator() = default;
    template <typename U>
    KitAllocator(const KitAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        void* block = KitAllocate(n * sizeof(T));
        if (block == nullptr) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) { KitFree(block); }
    template <typename U>
    bool operator==(const KitAllocator<U>&) const { return true; }
};

}  // namespace plat::fs
