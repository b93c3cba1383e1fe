/*
 * Lays optional titles out as one binary entry and fills the same array from a text source. The
 * reader checks hint numbers and line counts before it stores a title, so the builder reports no
 * errors.
 */
#include "contentkit/hint_texts_writer.h"

#include "contentkit/le_bytes.h"
#include "contentkit/text_block_writer.h"

#include <charconv>

namespace contentkit {

std::vector<uint8_t> BuildHintTextsFile(const HintTitles& titles) {
    constexpr uint32_t kTableAt = 16;
    // With 132 offsets of 4 bytes this is 16 + 528 = 544.
    constexpr auto kTextsAt = static_cast<uint32_t>(kTableAt + kHintTitleCount * 4);
    std::vector<uint8_t> out;
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, kTableAt);
    PutU32(out, kTextsAt);
    // Texts are gathered apart because the whole table precedes them. Each offset is the size
    // before the append: "Ab" then "C" get 0 and 3.
    std::vector<uint8_t> texts;
    for (const std::optional<std::string>& title : titles) {
        if (!title) {
            PutU32(out, 0xFFFFFFFFu);
            continue;
        }
        PutU32(out, static_cast<uint32_t>(texts.size()));
        texts.insert(texts.end(), title->begin(), title->end());
        texts.push_back(0);
    }
    PutBytes(out, texts);
    return out;
}

bool ReadHintTitlesSource(const std::string& path, HintTitles& titles, std::string& error) {
    titles = {};
    std::vector<TextBlockEntry> entries;
    if (!ReadTextSourceFile(path, entries, error)) return false;
    for (const TextBlockEntry& entry : entries) {
        std::size_t n = 0;
        const char* end = entry.key.data() + entry.key.size();
        const auto [at, ec] = std::from_chars(entry.key.data(), end, n);
        // Parsing must use up the whole key, so "12a" fails, while "007" counts as 7.
        if (ec != std::errc{} || at != end || n >= kHintTitleCount) {
            error = path + ": entry [" + entry.key + "] is no hint number from 0 to 131";
            return false;
        }
        if (entry.lines.size() != 1) {
            error = path + ": hint " + entry.key + " needs one line of title";
            return false;
        }
        titles[n] = entry.lines[0];
    }
    return true;
}

}  // namespace contentkit
