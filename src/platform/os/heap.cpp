#include "platform/os/heap.h"

#include <malloc.h>

namespace plat::os {

namespace {

// Freed memory kept for reuse up to these sizes.
constexpr int kHeapTrimThreshold = 64 << 20;
constexpr int kHeapMapThreshold = 16 << 20;

}  // namespace

void KeepFreedHeapForReuse() {
    mallopt(M_TRIM_THRESHOLD, kHeapTrimThreshold);
    mallopt(M_MMAP_THRESHOLD, kHeapMapThreshold);
}

void ReturnFreedHeapPages() { malloc_trim(0); }

}  // namespace plat::os
