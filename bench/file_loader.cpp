// The file layer's main-thread cost when many loads finish together: N entries of one archive are queued, the
// reader thread reads (and deciphers) them all, and only then does the main thread pump. The longest single pump
// is what a frame pays. N = 16, 64 and 256 entries of 4 KiB, and 16 of 1 MiB.
//
// Counters: longest_pump_us (median over rounds of each round's longest pump) and previous_pump_us, the same plus
// the deciphering the pump did before it moved to the reader thread (the previous loop timed on the same entries in
// the same round).
#include "base/exe_paths.h"
#include "base/memory.h"
#include "app/files/file_loader.h"
#include "contentkit/archive_writer.h"
#include "support/corpus.h"
#include "support/paired.h"
#include "support/previous_paths.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string DataFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/dun_bench_loader_XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return folder;
}

bool AllReadsFinished(const FileLoader& loader, int entries) {
    for (int s = 1; s <= entries; ++s) {
        const LoadRequestSlot& slot = loader.Slot(s);
        if (slot.state != LoadRequestSlot::kEntryLoading) return false;
        plat::fs::LoaderStatus status = plat::fs::LoaderStatus::kLoading;
        plat::fs::GetLoaderStatus(loader.Loader(slot.loader).handle, status);
        if (status == plat::fs::LoaderStatus::kLoading) return false;
    }
    return true;
}

double PumpSeconds() {
    const auto start = std::chrono::steady_clock::now();
    PumpFileLoads();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LoadsFinishingTogether(benchmark::State& state) {
    const auto entryBytes = static_cast<std::size_t>(state.range(0));
    const auto entries = static_cast<int>(state.range(1));
    setenv("DUN_DATA_DIR", DataFolder().c_str(), 1);
    GetExeDirectory();
    InitAllocationRegistry();
    InitFileSystem();
    const std::string archive = "bench/" + std::to_string(entries) + "x" + std::to_string(entryBytes) + ".arc";
    contentkit::ArchiveWriter writer;
    const std::vector<uint8_t> bytes = bench::BinaryCorpus(entryBytes);
    for (int e = 0; e < entries; ++e) writer.Add("e" + std::to_string(e), bytes);
    std::string error;
    if (!writer.WriteFile(DataFolder() + "/" + archive, error)) return state.SkipWithError(error.c_str());

    std::vector<LoadResult> results(static_cast<std::size_t>(entries));
    std::vector<std::vector<uint8_t>> stored(static_cast<std::size_t>(entries), bytes);
    std::vector<double> longest, previousExtra;
    for (auto _ : state) {
        for (int e = 0; e < entries; ++e) {
            if (StartAsyncLoadByName(archive.c_str(), ("e" + std::to_string(e)).c_str(), &results[e]) != 0) {
                return state.SkipWithError("queue refused");
            }
        }
        // Pump until every read has started, then let the reader finish them all before the next pump.
        while (GetFileLoader().Slot(entries).state != LoadRequestSlot::kEntryLoading) PumpFileLoads();
        while (!AllReadsFinished(GetFileLoader(), entries)) {
        }
        double worst = 0;
        while (CountFreeAsyncSlots() < 256) worst = std::max(worst, PumpSeconds());
        longest.push_back(worst);
        // What the pump did on top before: deciphering every finished entry.
        const auto start = std::chrono::steady_clock::now();
        for (auto& entry : stored) bench::previous::DecipherBlowfish(entry);
        previousExtra.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        for (LoadResult& result : results) {
            if (result.size != bytes.size() || std::memcmp(result.buffer, bytes.data(), bytes.size()) != 0) {
                state.SkipWithError("loaded bytes differ");
            }
            FreeLoadResult(&result);
        }
    }
    ShutdownFileSystem();
    std::vector<double> withPrevious(longest.size());
    for (std::size_t r = 0; r < longest.size(); ++r) withPrevious[r] = longest[r] + previousExtra[r];
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["longest_pump_us"] = median(longest) * 1e6;
    state.counters["previous_pump_us"] = median(withPrevious) * 1e6;
}

}  // namespace

BENCHMARK(BM_LoadsFinishingTogether)
    ->ArgNames({"entry_bytes", "entries"})
    ->Args({4 << 10, 16})
    ->Args({4 << 10, 64})
    ->Args({4 << 10, 256})
    ->Args({1 << 20, 16})
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);
