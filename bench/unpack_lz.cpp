// UnpackLz against LZ4's safe decoder (LZ4_decompress_safe) on the same data packed by LZ4's default compressor,
// and against the unpack loop as it was before. Real text (the toolchain's C++ headers), binary records, real
// binaries (the toolchain's C and C++ libraries) and the demo set's archive entries, 64 KiB and 16 MiB (the demo
// set: as much as it has, up to 16 MiB).
//
// A timing spans about 4 MiB of output: at 64 KiB, 64 different streams (consecutive slices of the corpus, each
// packed on its own), each decoded once. Decoding one small stream over and over would let the branch predictors
// learn its every number and copy by heart, which favours branchy decoders in a way no real load does (an archive
// entry is unpacked once).
//
// Counters: x_lz4 = our time / LZ4's, gain = previous time / our time (medians of per-round ratios), and each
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

enum Corpus : int64_t { kText = 0, kBinary = 1, kLibraries = 2, kDemo = 3 };

constexpr std::size_t kBytesPerTiming = 4u << 20;

std::vector<uint8_t> Data(int64_t corpus, std::size_t size) {
    if (corpus == kText) return bench::TextCorpus(size);
    if (corpus == kBinary) return bench::BinaryCorpus(size);
    if (corpus == kLibraries) return bench::LibraryCorpus(size);
    const std::vector<uint8_t>& demo = bench::DemoCorpus();
    return std::vector<uint8_t>(demo.begin(), demo.begin() + static_cast<std::ptrdiff_t>(std::min(size, demo.size())));
}

// One slice of the corpus, packed in both formats.
struct Stream {
    std::vector<uint8_t> data;
    std::vector<uint8_t> packed;  // ours, header included
    PackedHeader header;
    std::vector<char> lz4;
    int lz4Size = 0;
    std::span<const uint8_t> Body() const { return std::span(packed).subspan(header.bodyOffset); }
};

bool Pack(Stream& s) {
    s.packed = contentkit::PackLz(s.data);
    if (ReadPackedHeader(s.packed, s.header) != UnpackStatus::kOk) return false;
    s.lz4.resize(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(s.data.size()))));
    s.lz4Size = LZ4_compress_default(reinterpret_cast<const char*>(s.data.data()), s.lz4.data(),
                                     static_cast<int>(s.data.size()), static_cast<int>(s.lz4.size()));
    return s.lz4Size > 0;
}

void BM_Unpack(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(1));
    const std::vector<uint8_t> all = Data(state.range(0), std::max(size, kBytesPerTiming));
    if (all.empty()) {
        return state.SkipWithError(state.range(0) == kDemo ? "no data (the demo content could not be built)"
                                                           : "no data (the toolchain's headers or libraries not found)");
    }
    // Slices of `size` bytes (the whole corpus when it is smaller), as many as fill a timing.
    std::vector<Stream> streams;
    for (std::size_t at = 0; at < all.size() && streams.size() * size < kBytesPerTiming; at += size) {
        Stream& s = streams.emplace_back();
        s.data.assign(all.begin() + static_cast<std::ptrdiff_t>(at),
                      all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), at + size)));
        if (!Pack(s)) return state.SkipWithError("could not pack");
    }
    const std::size_t largest = std::min(size, all.size());
    std::vector<uint8_t> ours(largest), peer(largest), previous(largest);
    bool ok = true;
    auto check = [&](const Stream& s, const std::vector<uint8_t>& out) {
        ok &= std::equal(s.data.begin(), s.data.end(), out.begin());
    };
    bench::PairedRounds<3> rounds;
    for (auto _ : state) {
        rounds.Round(
            [&] {
                for (const Stream& s : streams) ok &= UnpackLz(s.Body(), s.header.unpackedSize, ours) == UnpackStatus::kOk;
            },
            [&] {
                for (const Stream& s : streams) {
                    ok &= LZ4_decompress_safe(s.lz4.data(), reinterpret_cast<char*>(peer.data()), s.lz4Size,
                                              static_cast<int>(peer.size())) == static_cast<int>(s.data.size());
                }
            },
            [&] {
                for (const Stream& s : streams) {
                    ok &= bench::previous::UnpackLz(s.Body(), s.header.unpackedSize, previous) == UnpackStatus::kOk;
                }
            });
    }
    // The last stream's output is still in each destination.
    check(streams.back(), ours);
    check(streams.back(), peer);
    check(streams.back(), previous);
    if (!ok) state.SkipWithError("unpacked bytes differ");
    std::size_t bytes = 0, packed = 0, lz4Packed = 0;
    for (const Stream& s : streams) {
        bytes += s.data.size();
        packed += s.packed.size();
        lz4Packed += static_cast<std::size_t>(s.lz4Size);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    bench::ReportMicroseconds<3>(state, rounds, {"ours", "lz4", "previous"});
    state.counters["x_lz4"] = rounds.MedianRatio(0, 1);
    state.counters["gain"] = rounds.MedianRatio(2, 0);
    state.counters["streams"] = static_cast<double>(streams.size());
    state.counters["packed"] = static_cast<double>(packed) / static_cast<double>(bytes);
    state.counters["lz4_packed"] = static_cast<double>(lz4Packed) / static_cast<double>(bytes);
}

}  // namespace

// corpus: 0 text (headers), 1 binary records, 2 libraries, 3 demo entries.
BENCHMARK(BM_Unpack)
    ->ArgNames({"corpus", "bytes"})
    ->ArgsProduct({{kText, kBinary, kLibraries, kDemo}, {64 << 10, 16 << 20}})
    ->Iterations(41)
    ->Unit(benchmark::kMicrosecond);
