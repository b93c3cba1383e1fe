// Throughput of the two steps every loaded archive entry or packed range goes through: DecipherBlowfish and
// UnpackLz, on 16 MiB of text-like and table-like data. Each reports "x_memcpy": its time over the time of a memcpy
// of the same 16 MiB measured in the same run (1.0 would be as fast as copying).
#include "app/files/blowfish.h"
#include "app/files/unpack_lz.h"
#include "contentkit/lz_writer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kSize = 16u << 20;

// Alternating blocks of prose-like text and of fixed-width records, as game data mixes scripts and tables.
const std::vector<uint8_t>& SampleData() {
    // Built on the first call and kept for the whole run, so the benchmarks share the same bytes
    // and later calls cost only the static's check.
    static const std::vector<uint8_t> data = [] {
        static const char* words[] = {"the",   "unit",   "moves",  "to",    "squad", "robot", "attack", "enemy",
                                      "phase", "pilot",  "will",   "and",   "map",   "turn",  "weapon", "energy",
                                      "armor", "mobility", "spirit", "hit", "critical", "range", "ally", "base"};
        std::vector<uint8_t> out;
        out.reserve(kSize);
        uint32_t seed = 1;
        // A linear congruential generator with a fixed seed, so the data is the same in every run.
        // The state wraps modulo 2^32 and each draw gives 15 bits, 0 to 32767. The first draw is
        // (1 * 214013 + 2531011) >> 16 = 41, which picks words[41 % 24], "mobility".
        auto next = [&] {
            seed = seed * 214013 + 2531011;
            return (seed >> 16) & 0x7FFF;
        };
        while (out.size() < kSize) {
            for (int i = 0; i < 400; ++i) {
                const std::string w = words[next() % 24];
                out.insert(out.end(), w.begin(), w.end());
                out.push_back(next() % 11 == 0 ? '\n' : ' ');
            }
            for (int row = 0; row < 64; ++row) {
                // Six 32-bit fields make a 24-byte record, so a block has 64 * 24 = 1536 bytes of
                // table. A braced list is evaluated left to right, which keeps the order of the
                // draws fixed.
                const uint32_t fields[6] = {static_cast<uint32_t>(row), next() % 5000, next() % 100, next() % 8,
                                            0, next() % 3 == 0 ? 0xFFFFFFFFu : next() % 256};
                const auto* bytes = reinterpret_cast<const uint8_t*>(fields);
                out.insert(out.end(), bytes, bytes + sizeof fields);
            }
        }
        // The loop tests the size only between whole blocks and so overshoots; the last block is
        // cut here to reach exactly kSize.
        out.resize(kSize);
        return out;
    }();
    return data;
}

// The best of several copies of the 16 MiB, in seconds.
double MemcpySeconds() {
    static const double seconds = [] {
        const std::vector<uint8_t>& source = SampleData();
        // Filling the target touches its pages before the first timed copy.
        std::vector<uint8_t> target(kSize, 1);
        double best = 1e9;
        for (int i = 0; i < 20; ++i) {
            const auto start = std::chrono::steady_clock::now();
            std::memcpy(target.data(), source.data(), kSize);
            // Makes the compiler treat the copied bytes as read, so that it cannot drop the
            // memcpy.
            benchmark::ClobberMemory();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            best = std::min(best, took.count());
        }
        return best;
    }();
    return seconds;
}

template <typename Body>
void Measure(benchmark::State& state, Body body) {
    // Taken before the clock starts: the first call builds the sample data and times 20 copies,
    // none of which may count towards the body.
    const double reference = MemcpySeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) body();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kSize));
    // The mean time of an iteration over the best copy: 10 iterations in 0.05 s against 0.004 s
    // give 1.25. BM_Memcpy itself can therefore report somewhat more than 1.
    state.counters["x_memcpy"] = took.count() / static_cast<double>(state.iterations()) / reference;
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> target(kSize);
    Measure(state, [&] {
        std::memcpy(target.data(), SampleData().data(), kSize);
        benchmark::ClobberMemory();
    });
}

void BM_DecipherBlowfish(benchmark::State& state) {
    // A copy, because deciphering works in place; each iteration then deciphers the previous one's
    // output.
    std::vector<uint8_t> buffer = SampleData();
    Measure(state, [&] {
        DecipherBlowfish(buffer);
        benchmark::ClobberMemory();
    });
}

void BM_UnpackLz(benchmark::State& state) {
    // Packed before Measure, so the writer's time stays out of the result.
    const std::vector<uint8_t> packed = contentkit::PackLz(SampleData());
    std::vector<uint8_t> destination(kSize);
    state.counters["packed_ratio"] = static_cast<double>(packed.size()) / static_cast<double>(kSize);
    Measure(state, [&] {
        if (UnpackStream(packed, destination) != UnpackStatus::kOk) state.SkipWithError("bad stream");
        benchmark::ClobberMemory();
    });
    // Compared after the timing; each iteration overwrites the same destination, so this checks
    // the last unpacking.
    if (destination != SampleData()) state.SkipWithError("unpacked bytes differ");
}

}  // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecipherBlowfish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnpackLz)->Unit(benchmark::kMillisecond);
