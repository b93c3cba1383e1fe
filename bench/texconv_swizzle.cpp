// Morton reorders of a 4096 x 4096 level of 4-byte texels (both orders), against a plain copy of the same bytes.
#include "texconv/gxm_swizzle.h"
#include "texconv/image_buffer.h"
#include "texconv/morton_swizzle.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr uint32_t kSide = 4096;
constexpr uint64_t kBytes = uint64_t{kSide} * kSide * 4;

// A level's buffer with every page already touched, so that no run pays for first-touch page faults.
void AllocateTouched(ImageBuffer& image) {
    image.Allocate(kBytes);
    std::memset(image.pixels, 1, kBytes);
}

void BM_MemcpyLevel(benchmark::State& state) {
    ImageBuffer source, destination;
    AllocateTouched(source);
    AllocateTouched(destination);
    for (auto _ : state) {
        std::memcpy(destination.pixels, source.pixels, kBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_MemcpyLevel)->Unit(benchmark::kMillisecond);

void BM_UnswizzleLevel(benchmark::State& state) {
    ImageBuffer source, destination;
    AllocateTouched(source);
    AllocateTouched(destination);
    for (auto _ : state) {
        benchmark::DoNotOptimize(UnswizzleSquare(4, kSide, source, destination));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_UnswizzleLevel)->Unit(benchmark::kMillisecond);

void BM_GxmSwizzleLevel(benchmark::State& state) {
    ImageBuffer source, destination;
    AllocateTouched(source);
    AllocateTouched(destination);
    for (auto _ : state) {
        benchmark::DoNotOptimize(GxmSwizzleSquare(kSide, source, destination));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_GxmSwizzleLevel)->Unit(benchmark::kMillisecond);

}  // namespace
