// Morton unswizzle of a 4096 x 4096 level of 4-byte texels, against a plain copy of the same bytes.
#include "texconv/image_buffer.h"
#include "texconv/morton_swizzle.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr uint32_t kSide = 4096;
constexpr uint64_t kBytes = uint64_t{kSide} * kSide * 4;

void BM_MemcpyLevel(benchmark::State& state) {
    ImageBuffer source, destination;
    source.Allocate(kBytes);
    destination.Allocate(kBytes);
    for (auto _ : state) {
        std::memcpy(destination.pixels, source.pixels, kBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_MemcpyLevel)->Unit(benchmark::kMillisecond);

void BM_UnswizzleLevel(benchmark::State& state) {
    ImageBuffer source, destination;
    source.Allocate(kBytes);
    destination.Allocate(kBytes);
    for (auto _ : state) {
        benchmark::DoNotOptimize(UnswizzleSquare(4, kSide, source, destination));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_UnswizzleLevel)->Unit(benchmark::kMillisecond);

}  // namespace
