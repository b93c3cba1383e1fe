// Lookups of the UI layer against std::unordered_map over the same keys, measured in the same run: system-text
// lookups by key (2000 keys shaped like the game's) and keyed slot cache hits (512 keys, all resident). Each reports
// "x_unordered_map": its time per pass over the map's time per pass (1.0 would be as fast as the map).
#include "base/memory.h"
#include "contentkit/text_block_writer.h"
#include "base/keyed_slot_cache.h"
#include "base/sys_text_dictionary.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kTextKeys = 2000;
constexpr int kCacheKeys = 512;

// Built on the first call and shared by both contenders. The running number keeps keys distinct,
// while the families give them long common prefixes: i = 5 gives TBT_HELP_ITEM_5.
const std::vector<std::string>& TextKeys() {
    static const std::vector<std::string> keys = [] {
        static const char* families[] = {"PLAX_ActionName_", "TBT_HELP_", "PLAX_DIALOG_", "UNIT_STATUS_"};
        std::vector<std::string> out;
        for (int i = 0; i < kTextKeys; ++i) out.push_back(std::string(families[i % 4]) + "ITEM_" + std::to_string(i));
        return out;
    }();
    return keys;
}

// Seconds per pass of `body` over many passes.
template <typename Body>
double SecondsPerPass(Body body) {
    // Averaging over 200 passes makes the two clock reads a negligible part of the result.
    constexpr int kPasses = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPasses; ++i) body();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() / kPasses;
}

// Gives every key one line of text, indexes the block, then fills the map with the pointers the
// dictionary itself returned, so both sides look up the same answers.
void BM_SysTextLookup(benchmark::State& state) {
    std::vector<contentkit::TextBlockEntry> entries;
    for (const std::string& key : TextKeys()) entries.push_back({key, {"text of " + key}, {}});
    const std::vector<uint8_t> block = contentkit::BuildTextBlock(entries);
    auto* owned = static_cast<uint8_t*>(AlignedAlloc16(block.size()));
    std::memcpy(owned, block.data(), block.size());
    SysTextDictionary dict;
    dict.Attach(owned, static_cast<uint32_t>(block.size()));
    dict.BuildIndex(static_cast<uint32_t>(kTextKeys));
    std::unordered_map<std::string, const char*> map;
    for (const std::string& key : TextKeys()) map.emplace(key, dict.GetLine(key.c_str(), 0));

    // The result of find is dereferenced without a test against end(), which holds only because
    // every key was put in the map above.
    auto mapPass = [&] {
        for (const std::string& key : TextKeys()) benchmark::DoNotOptimize(map.find(key)->second);
    };
    auto dictPass = [&] {
        for (const std::string& key : TextKeys()) benchmark::DoNotOptimize(dict.GetLine(key.c_str(), 0));
    };
    double dictSeconds = 0;
    double mapSeconds = 0;
    // The contenders alternate within each iteration, so slow changes in machine speed reach both.
    // Both sums cover equally many passes, so their quotient needs no scaling: 0.3 s over 0.2 s
    // reports 1.5.
    for (auto _ : state) {
        dictSeconds += SecondsPerPass(dictPass);
        mapSeconds += SecondsPerPass(mapPass);
    }
    state.counters["x_unordered_map"] = dictSeconds / mapSeconds;
}

// Folds the high half into the low one. The keys used here end at 0x3DF9, so their high half is
// zero and the hash equals the key.
uint32_t HashKey(uint64_t key, void*) { return static_cast<uint32_t>(key ^ (key >> 32)); }
bool EqualKeys(uint64_t a, uint64_t b, void*) { return a == b; }
// Leaves the item's bytes untouched, so the cache's fill costs no item construction.
int32_t CreateItem(uint8_t*, KeyedSlotEntry*, void*) { return 0; }

void BM_KeyedSlotCacheHit(benchmark::State& state) {
    // Room for 512 items of 16 bytes, matching the sizes given to Init. Declared before the cache,
    // it is destroyed after it.
    std::vector<uint8_t> items(kCacheKeys * 16);
    KeyedSlotCache cache;
    cache.hash = &HashKey;
    cache.equal = &EqualKeys;
    cache.create = &CreateItem;
    cache.Init(items.data(), kCacheKeys, 16, 0);
    std::unordered_map<uint64_t, uint8_t*> map;
    std::vector<uint64_t> keys;
    for (uint64_t i = 0; i < kCacheKeys; ++i) {
        const uint64_t key = 0x3000 + i * 7;  // code points of a text
        keys.push_back(key);
        // This first Get brings the key into the cache before timing starts, and the map keeps the
        // pointer it returned.
        map.emplace(key, cache.Get(key, nullptr));
    }
    auto mapPass = [&] {
        for (const uint64_t key : keys) benchmark::DoNotOptimize(map.find(key)->second);
    };
    auto cachePass = [&] {
        for (const uint64_t key : keys) benchmark::DoNotOptimize(cache.Get(key, nullptr));
    };
    double cacheSeconds = 0;
    double mapSeconds = 0;
    for (auto _ : state) {
        cacheSeconds += SecondsPerPass(cachePass);
        mapSeconds += SecondsPerPass(mapPass);
    }
    state.counters["x_unordered_map"] = cacheSeconds / mapSeconds;
}

}  // namespace

// The time shown for each benchmark covers its map passes too; only the counter compares the two
// sides.
BENCHMARK(BM_SysTextLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyedSlotCacheHit)->Unit(benchmark::kMillisecond);
