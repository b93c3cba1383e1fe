// Aligned heap blocks and the allocation registry.
//
// Every allocation of the program is a 16-byte aligned heap block; failure returns null and nothing throws.
// Large buffers (loaded archive entries above all) are entered in the registry so that the soft reset can release
// them all at once at the end of its teardown frame.
#pragma once
#include <cstddef>
#include <cstdint>

void* AlignedAlloc16(std::size_t size);
// A block aligned to `alignment` (a power of two; below 16 counts as 16); null on failure. Released with AlignedFree.
void* AlignedAlloc(std::size_t size, std::size_t alignment);
void AlignedFree(void* block);
void AlignedFreeSized(void* block, std::size_t size);
// A zero-filled 16-byte aligned block of `size` bytes, entered in the registry unless `keepUnregistered` (a full
// registry leaves it unentered; the block is still returned); null when the heap gives nothing. Released with
// AlignedFree, after UnregisterAllocation for a registered block.
void* AllocateZeroedBuffer(std::size_t size, bool keepUnregistered = false);
// Zeroes `size` bytes, writing only the 4 KiB pages that hold a nonzero byte: a page of static or fresh heap memory
// that was never touched is not even read (reading it would give it memory on some kernels), so it stays unbacked
// (the big tables that start or are reset empty).
void ZeroSparingPages(void* bytes, std::size_t size);
// Copies `size` bytes, leaving alone each 4 KiB page whose source and destination bytes are all zero (a page
// never touched stays unbacked when the copy brings only zeros to it, and is not read to find that out). The ranges must not overlap.
void CopySparingPages(void* destination, const void* source, std::size_t size);
// How many blocks operator new has handed out to the calling thread since it started (tests check that a path
// allocates none; the workers' allocations meanwhile are theirs).
uint64_t CountHeapAllocations();

inline constexpr int kAllocationRegistrySize = 32768;

void InitAllocationRegistry();
// Enters {block, size} in the first free entry and returns block; a full registry leaves it unregistered.
void* RegisterAllocation(void* block, std::size_t size);
// Frees the first entry holding block (the block itself is not released); an unknown block is ignored.
void UnregisterAllocation(void* block);
void RequestReleaseAll();
int IsReleaseAllRequested();
// Releases every registered block, clears the request and empties the registry.
void FreeAllRegisteredAllocations();

// Number of registered entries (for tests and diagnostics).
int CountRegisteredAllocations();
