// Morton reorders of square levels (sides 256, 1024 and 4096; 1-, 2- and 4-byte texels) against memcpy of the same
// bytes and against the per-texel block move the tile kernels replaced.
//
// Counters: x_memcpy = UnswizzleSquare's time / memcpy's (column-first order), gxm_x_memcpy the same for
// GxmUnswizzleSquare (row-first), gain = per-texel time / UnswizzleSquare's (medians of per-round ratios). Both
// outputs are checked against the per-texel move of their order; a difference stops the run with an error.
#include "support/paired.h"
#include "texconv/gxm_swizzle.h"
#include "texconv/image_buffer.h"
#include "texconv/morton_kernel.h"
#include "texconv/morton_swizzle.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// A level's buffer with every page already touched, so that no run pays for first-touch page faults.
void AllocateTouched(ImageBuffer& image, uint64_t bytes) {
    image.Allocate(static_cast<uint32_t>(bytes));
    for (uint64_t i = 0; i < bytes; ++i) image.pixels[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
}

template <texconv::MortonOrder O, uint32_t B>
void PerTexelUnswizzle(const uint8_t* morton, uint8_t* rows, uint32_t side) {
    auto move = [&](uint64_t offset, uint32_t column, uint32_t row, uint32_t texels) {
        texconv::ScatterBlock<O, B>(morton + offset * B, rows + (uint64_t{row} * side + column) * B, side, texels);
    };
    texconv::ForEachMortonBlock<O>(side, 0, 0, 0, move);
}

template <texconv::MortonOrder O>
void PerTexelUnswizzleOfSize(uint32_t bytesPerTexel, const uint8_t* morton, uint8_t* rows, uint32_t side) {
    switch (bytesPerTexel) {
        case 1: PerTexelUnswizzle<O, 1>(morton, rows, side); break;
        case 2: PerTexelUnswizzle<O, 2>(morton, rows, side); break;
        default: PerTexelUnswizzle<O, 4>(morton, rows, side); break;
    }
}

void BM_Unswizzle(benchmark::State& state) {
    const auto side = static_cast<uint32_t>(state.range(0));
    const auto bytesPerTexel = static_cast<uint32_t>(state.range(1));
    const uint64_t bytes = uint64_t{side} * side * bytesPerTexel;
    ImageBuffer source, ours, gxm, copy, previous;
    for (ImageBuffer* image : {&source, &ours, &gxm, &copy, &previous}) AllocateTouched(*image, bytes);

    bool ok = true;
    bench::PairedRounds<4> rounds;
    for (auto _ : state) {
        rounds.Round([&] { ok &= UnswizzleSquare(bytesPerTexel, side, source, ours) == 0; },
                     [&] { ok &= GxmUnswizzleSquare(bytesPerTexel, side, source, gxm) == 0; },
                     [&] { std::memcpy(copy.pixels, source.pixels, bytes); },
                     [&] {
                         PerTexelUnswizzleOfSize<texconv::MortonOrder::kColumnFirst>(bytesPerTexel, source.pixels,
                                                                                     previous.pixels, side);
                     });
    }
    // Both reorders against the per-texel move of their order (the row-first one is worked out once, untimed).
    ImageBuffer rowFirst;
    AllocateTouched(rowFirst, bytes);
    PerTexelUnswizzleOfSize<texconv::MortonOrder::kRowFirst>(bytesPerTexel, source.pixels, rowFirst.pixels, side);
    if (!ok || std::memcmp(ours.pixels, previous.pixels, bytes) != 0) state.SkipWithError("reordered bytes differ");
    if (std::memcmp(gxm.pixels, rowFirst.pixels, bytes) != 0) state.SkipWithError("GXM reordered bytes differ");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    bench::ReportMicroseconds<4>(state, rounds, {"ours", "gxm", "memcpy", "previous"});
    state.counters["x_memcpy"] = rounds.MedianRatio(0, 2);
    state.counters["gxm_x_memcpy"] = rounds.MedianRatio(1, 2);
    state.counters["gain"] = rounds.MedianRatio(3, 0);
}

void BM_GxmSwizzle4(benchmark::State& state) {
    const auto side = static_cast<uint32_t>(state.range(0));
    const uint64_t bytes = uint64_t{side} * side * 4;
    ImageBuffer source, ours, copy;
    for (ImageBuffer* image : {&source, &ours, &copy}) AllocateTouched(*image, bytes);
    bool ok = true;
    bench::PairedRounds<2> rounds;
    for (auto _ : state) {
        rounds.Round([&] { ok &= GxmSwizzleSquare(side, source, ours) == 0; },
                     [&] { std::memcpy(copy.pixels, source.pixels, bytes); });
    }
    if (!ok) state.SkipWithError("refused");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["x_memcpy"] = rounds.MedianRatio(0, 1);
}

}  // namespace

BENCHMARK(BM_Unswizzle)
    ->ArgNames({"side", "texel_bytes"})
    ->ArgsProduct({{256, 1024, 4096}, {1, 2, 4}})
    ->Iterations(21)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GxmSwizzle4)->ArgName("side")->Arg(256)->Arg(1024)->Arg(4096)->Iterations(21)->Unit(benchmark::kMicrosecond);
