// The hint titles; see hint_texts.h.
#include "data/hints/hint_texts.h"

#include <vector>

#include "base/byte_reader.h"
#include "data/hints/hint_table.h"

namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr int64_t kOffsetTableAt = 8;
constexpr int64_t kTextsAt = 12;

// Owns the characters the titles point into, so it may change only after the titles have been put
// back to the placeholder.
std::vector<char> g_texts;

// An int32 at `at`, which the caller has checked lies inside the entry.
int64_t I32At(std::span<const uint8_t> entry, int64_t at) {
    return static_cast<int32_t>(LoadLe32(entry.data() + static_cast<std::size_t>(at)));
}

}  // namespace

void ApplyHintTexts(std::span<const uint8_t> entry) {
    // Done before the buffer is freed, so no title is left pointing into it; a rejected entry then
    // leaves placeholders throughout.
    for (int32_t n = 0; n < kHintCount; ++n) SetHintTitle(n, kHintTitlePlaceholder);
    g_texts.clear();
    g_texts.shrink_to_fit();
    if (entry.size() < kHeaderSize) return;
    const int64_t table = I32At(entry, kOffsetTableAt);
    const int64_t start = I32At(entry, kTextsAt);
    const auto size = static_cast<int64_t>(entry.size());
    // The table takes 132 * 4 = 528 bytes, so one at 16 needs an entry of at least 544.
    if (table < 0 || table + int64_t{kHintCount} * 4 > size || start < 0 || start > size) return;
    g_texts.assign(entry.begin() + start, entry.end());
    // Ends the last text inside the buffer, and precedes the pointers taken below because growing
    // may move it.
    g_texts.push_back('\0');
    const int64_t textsSize = size - start;
    for (int32_t n = 0; n < kHintCount; ++n) {
        const int64_t at = I32At(entry, table + int64_t{n} * 4);
        if (at < 0 || at >= textsSize) continue;
        SetHintTitle(n, g_texts.data() + at);
    }
}
