// UnpackLz against LZ4's safe decoder (LZ4_decompress_safe) on the same data packed by LZ4's default compressor,
// and against the unpack loop as it was before. Text, binary records and the demo set's archive entries, 64 KiB
// and 16 MiB (the demo set: as much as it has, up to 16 MiB).
//
// Counters (times per timing: 64 KiB inputs decode 64 times in each): x_lz4 = our time / LZ4's, gain = previous time / our time (medians of per-round ratios), and each
// format's packed size over the data's.
#include "app/files/unpack_lz.h"
#include "contentkit/lz_writer.h"
#include "support/corpus.h"
#include "support/paired.h"
#include "support/previous_paths.h"

#include <lz4.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

enum Corpus : int64_t { kText = 0, kBinary = 1, kDemo = 2 };

std::vector<uint8_t> Data(int64_t corpus, std::size_t size) {
    if (corpus == kText) return bench::TextCorpus(size);
    if (corpus == kBinary) return bench::BinaryCorpus(size);
    const std::vector<uint8_t>& demo = bench::DemoCorpus();
    return std::vector<uint8_t>(demo.begin(), demo.begin() + static_cast<std::ptrdiff_t>(std::min(size, demo.size())));
}

void BM_Unpack(benchmark::State& state) {
    const std::vector<uint8_t> data = Data(state.range(0), static_cast<std::size_t>(state.range(1)));
    if (data.empty()) return state.SkipWithError("no data (is DUN_SOURCE_DIR the source tree?)");
    const std::vector<uint8_t> packed = contentkit::PackLz(data);
    PackedHeader header;
    if (ReadPackedHeader(packed, header) != UnpackStatus::kOk) return state.SkipWithError("bad stream");
    const std::span<const uint8_t> body = std::span(packed).subspan(header.bodyOffset);
    std::vector<char> lz4(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(data.size()))));
    const int lz4Size = LZ4_compress_default(reinterpret_cast<const char*>(data.data()), lz4.data(),
                                             static_cast<int>(data.size()), static_cast<int>(lz4.size()));
    if (lz4Size <= 0) return state.SkipWithError("LZ4 could not pack");

    std::vector<uint8_t> ours(data.size()), peer(data.size()), previous(data.size());
    bool ok = true;
    // Small inputs decode several times per timing, so that each timing spans about a millisecond.
    const std::size_t repeat = std::max<std::size_t>(1, (4u << 20) / data.size());
    bench::PairedRounds<3> rounds;
    for (auto _ : state) {
        rounds.Round(
            [&] {
                for (std::size_t r = 0; r < repeat; ++r) ok &= UnpackLz(body, header.unpackedSize, ours) == UnpackStatus::kOk;
            },
            [&] {
                for (std::size_t r = 0; r < repeat; ++r) {
                    ok &= LZ4_decompress_safe(lz4.data(), reinterpret_cast<char*>(peer.data()), lz4Size,
                                              static_cast<int>(peer.size())) == static_cast<int>(data.size());
                }
            },
            [&] {
                for (std::size_t r = 0; r < repeat; ++r) {
                    ok &= bench::previous::UnpackLz(body, header.unpackedSize, previous) == UnpackStatus::kOk;
                }
            });
    }
    if (!ok || ours != data || peer != data || previous != data) state.SkipWithError("unpacked bytes differ");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size() * repeat));
    bench::ReportMicroseconds<3>(state, rounds, {"ours", "lz4", "previous"});
    state.counters["x_lz4"] = rounds.MedianRatio(0, 1);
    state.counters["gain"] = rounds.MedianRatio(2, 0);
    state.counters["packed"] = static_cast<double>(packed.size()) / static_cast<double>(data.size());
    state.counters["lz4_packed"] = static_cast<double>(lz4Size) / static_cast<double>(data.size());
}

}  // namespace

// corpus: 0 text, 1 binary, 2 demo entries.
BENCHMARK(BM_Unpack)
    ->ArgNames({"corpus", "bytes"})
    ->ArgsProduct({{kText, kBinary, kDemo}, {64 << 10, 16 << 20}})
    ->Iterations(41)
    ->Unit(benchmark::kMicrosecond);
