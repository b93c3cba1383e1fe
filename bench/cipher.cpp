// Deciphering archive entries (DecipherBlowfish) against OpenSSL's Blowfish with a prepared key (BF_ecb_encrypt,
// one call a block, as its ECB interface works), against memcpy of the same bytes, and against the loop as it was
// before (key schedule made for every call). Entries of 4 KiB and 64 KiB, 16 at a time, and one of 16 MiB.
//
// Counters: x_openssl = our time / OpenSSL's, x_memcpy = our time / memcpy's, gain = previous time / our time
// (medians of per-round ratios; see support/paired.h).
#include "app/files/blowfish.h"
#include "app/files/data_key.h"
#include "support/corpus.h"
#include "support/paired.h"
#include "support/previous_paths.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// OpenSSL reads each half big-endian; swapping the bytes of every half around its call gives our reading.
void SwapHalves(std::span<uint8_t> bytes) {
    for (std::size_t at = 0; at + 4 <= bytes.size() / 8 * 8; at += 4) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        v = __builtin_bswap32(v);
        std::memcpy(bytes.data() + at, &v, 4);
    }
}

void OpenSslDecipher(const BF_KEY& key, std::span<uint8_t> bytes) {
    for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
        BF_ecb_encrypt(bytes.data() + at, bytes.data() + at, &key, BF_DECRYPT);
    }
}

void BM_Decipher(benchmark::State& state) {
    const auto entryBytes = static_cast<std::size_t>(state.range(0));
    const auto entries = static_cast<std::size_t>(state.range(1));
    const std::vector<uint8_t> source = bench::BinaryCorpus(entryBytes * entries);
    std::vector<uint8_t> ours = source, openssl = source, previous = source, copy(source.size());
    BF_KEY key;
    const std::string_view dataKey = DataKey();
    BF_set_key(&key, static_cast<int>(dataKey.size()), reinterpret_cast<const unsigned char*>(dataKey.data()));

    // The same output: ours against OpenSSL's with the halves swapped, and against the previous loop.
    std::vector<uint8_t> check = source;
    SwapHalves(check);
    OpenSslDecipher(key, check);
    SwapHalves(check);
    DecipherBlowfish(ours);
    bench::previous::DecipherBlowfish(previous);
    if (ours != check) state.SkipWithError("differs from OpenSSL");
    if (ours != previous) state.SkipWithError("differs from the previous loop");
    DecipherBlowfish(ours);  // warm: the key schedule exists from here on

    bench::PairedRounds<4> rounds;
    for (auto _ : state) {
        rounds.Round(
            [&] {
                for (std::size_t e = 0; e < entries; ++e) {
                    DecipherBlowfish(std::span(ours).subspan(e * entryBytes, entryBytes));
                }
            },
            [&] {
                for (std::size_t e = 0; e < entries; ++e) {
                    OpenSslDecipher(key, std::span(openssl).subspan(e * entryBytes, entryBytes));
                }
            },
            [&] { std::memcpy(copy.data(), source.data(), source.size()); },
            [&] {
                for (std::size_t e = 0; e < entries; ++e) {
                    bench::previous::DecipherBlowfish(std::span(previous).subspan(e * entryBytes, entryBytes));
                }
            });
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
    bench::ReportMicroseconds<4>(state, rounds, {"ours", "openssl", "memcpy", "previous"});
    state.counters["x_openssl"] = rounds.MedianRatio(0, 1);
    state.counters["x_memcpy"] = rounds.MedianRatio(0, 2);
    state.counters["gain"] = rounds.MedianRatio(3, 0);
}

}  // namespace

BENCHMARK(BM_Decipher)
    ->ArgNames({"entry_bytes", "entries"})
    ->Args({4 << 10, 16})
    ->Args({64 << 10, 16})
    ->Args({16 << 20, 1})
    ->Iterations(41)
    ->Unit(benchmark::kMicrosecond);
