// The save images on the main thread: building "SYSTEM.BIN" (1.2 MB) and "BGMDATA.BIN" (8 MB) from the live state
// and checking them as a read leaves them, against the 16.67 ms frame budget; and the image checksum
// (Sum16Checksum) against memcpy of the same bytes.
//
// Counters: x_frame_budget = the build's or the check's time / 16.67 ms; x_memcpy = the checksum's time / memcpy's (medians of per-round
// ratios; see support/paired.h).
#include "base/text_utils.h"
#include "contentkit/save_file_writer.h"
#include "save/images/save_images.h"
#include "support/corpus.h"
#include "support/paired.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

void BM_CheckSaveImage(benchmark::State& state) {
    const bool bgm = state.range(0) != 0;
    const ImageLayout& layout = bgm ? kBgmDataLayout : kSystemLayout;
    SystemProgress settings{};
    settings.fourthLevel = 10;
    std::vector<uint8_t> image = contentkit::BuildRawSaveImage(layout, settings);
    // Sections full of data, as a played game leaves them.
    const std::vector<uint8_t> noise = bench::BinaryCorpus(image.size() - layout.checksumStart);
    std::memcpy(image.data() + layout.checksumStart, noise.data(), noise.size());
    StoreMainChecksum(image, layout);
    const auto check = bgm ? &CheckBgmDataImage : &CheckSystemImage;
    if (check(image) != 1) state.SkipWithError("the image does not pass its check");
    int32_t status = 0;
    bench::PairedRounds<1> rounds;
    for (auto _ : state) {
        rounds.Round([&] { status = check(image); });
        benchmark::DoNotOptimize(status);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
    bench::ReportMicroseconds<1>(state, rounds, {"check"});
    state.counters["x_frame_budget"] = rounds.MedianSeconds(0) / kFrameBudgetSeconds;
}

// The builders walk every resource-table slot, the group records and the squads whatever the game holds; the live
// state here is the program's start.
void BM_BuildSaveImage(benchmark::State& state) {
    const bool bgm = state.range(0) != 0;
    std::vector<uint8_t> image(bgm ? kBgmDataImageSize : kSystemImageSize);
    bench::PairedRounds<1> rounds;
    for (auto _ : state) {
        rounds.Round([&] {
            if (bgm) {
                BuildBgmDataImage(std::span<uint8_t, kBgmDataImageSize>(image.data(), kBgmDataImageSize));
            } else {
                BuildSystemImage(std::span<uint8_t, kSystemImageSize>(image.data(), kSystemImageSize), true);
            }
        });
        benchmark::DoNotOptimize(image.data());
    }
    if ((bgm ? CheckBgmDataImage(image) : CheckSystemImage(image)) != 1) state.SkipWithError("the built image fails");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
    bench::ReportMicroseconds<1>(state, rounds, {"build"});
    state.counters["x_frame_budget"] = rounds.MedianSeconds(0) / kFrameBudgetSeconds;
}

void BM_SaveChecksum(benchmark::State& state) {
    const std::vector<uint8_t> source = bench::BinaryCorpus(static_cast<std::size_t>(state.range(0)));
    std::vector<uint8_t> copy(source.size());
    uint16_t sum = 0;
    bench::PairedRounds<2> rounds;
    for (auto _ : state) {
        rounds.Round([&] { sum = Sum16Checksum(source); },
                     [&] { std::memcpy(copy.data(), source.data(), source.size()); });
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
    bench::ReportMicroseconds<2>(state, rounds, {"checksum", "memcpy"});
    state.counters["x_memcpy"] = rounds.MedianRatio(0, 1);
}

}  // namespace

BENCHMARK(BM_CheckSaveImage)->ArgNames({"bgm_data"})->Arg(0)->Arg(1)->Iterations(21)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildSaveImage)->ArgNames({"bgm_data"})->Arg(0)->Arg(1)->Iterations(21)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveChecksum)->ArgNames({"bytes"})->Arg(1'228'800)->Arg(8'192'000)->Iterations(21)->Unit(benchmark::kMicrosecond);
