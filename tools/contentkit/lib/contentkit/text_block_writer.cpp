/*
 * Reads a line-based source text into entries and lays entries out as a binary text block.
 * ReadTextSourceFile loads a whole file and passes it to ParseTextSource, whose result can go
 * straight to BuildTextBlock. Repeated keys are refused while parsing, not while building. In the
 * block, entries refer to strings by index, and a separate table turns an index into a position in
 * the string pool.
 */
#include "contentkit/text_block_writer.h"

#include "contentkit/le_bytes.h"
#include "base/text_block.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace contentkit {

// Works in two passes, since the header needs the final sizes: first all strings are pooled, then
// everything is written. An entry "A" with the lines "x" and "yz" gives a pool of 2 + 2 + 3 = 7
// bytes, padded to 8, and the string offsets 0, 2 and 4.
std::vector<uint8_t> BuildTextBlock(std::span<const TextBlockEntry> entries) {
    std::vector<uint8_t> pool;
    std::vector<uint32_t> stringOffsets;
    // Returns the string's index in the offset table, not its byte position.
    auto addString = [&](const std::string& s) {
        stringOffsets.push_back(static_cast<uint32_t>(pool.size()));
        pool.insert(pool.end(), s.begin(), s.end());
        pool.push_back(0);
        return static_cast<uint32_t>(stringOffsets.size() - 1);
    };
    struct Record {
        uint32_t key;
        uint32_t firstLine;
    };
    std::vector<Record> records;
    for (const TextBlockEntry& e : entries) {
        Record r{addString(e.key), 0};
        // Read after the key was added, so it is the index of the first line. The lines follow one
        // another from there, which lets the entry store just this index and a count; without
        // lines the count is 0.
        r.firstLine = static_cast<uint32_t>(stringOffsets.size());
        for (const std::string& line : e.lines) addString(line);
        records.push_back(r);
    }
    while (pool.size() % 4 != 0) pool.push_back(0);

    // The header written below is twelve words, 48 bytes, and kTextBlockHeaderSize must agree with
    // it or all three offsets shift.
    const uint32_t poolOffset = kTextBlockHeaderSize;
    const auto tableOffset = static_cast<uint32_t>(poolOffset + pool.size());
    const auto entryOffset = static_cast<uint32_t>(tableOffset + stringOffsets.size() * 4);
    std::vector<uint8_t> out;
    // Header: unread words carry the pool size and the string count, for people reading a dump.
    for (int i = 0; i < 6; ++i) PutU32(out, 0);
    PutU32(out, poolOffset);
    PutU32(out, static_cast<uint32_t>(pool.size()));
    PutU32(out, tableOffset);
    PutU32(out, static_cast<uint32_t>(stringOffsets.size()));
    PutU32(out, entryOffset);
    PutU32(out, static_cast<uint32_t>(entries.size()));
    PutBytes(out, pool);
    // These offsets count from the start of the pool, not of the block.
    for (const uint32_t offset : stringOffsets) PutU32(out, offset);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Eight words per entry: key index, line count, first line index, four parameters and a
        // closing zero.
        PutU32(out, records[i].key);
        PutU32(out, static_cast<uint32_t>(entries[i].lines.size()));
        PutU32(out, records[i].firstLine);
        for (const int32_t p : entries[i].params) PutU32(out, static_cast<uint32_t>(p));
        PutU32(out, 0);
    }
    return out;
}

namespace {

void DropTrailingEmptyLines(TextBlockEntry& e) {
    while (!e.lines.empty() && e.lines.back().empty()) e.lines.pop_back();
}

// "[KEY p0 p1 p2 p3]" without the brackets.
bool ParseEntryLine(std::string_view inside, TextBlockEntry& e, std::string& what) {
    // Only spaces part words; a tab stays inside its word. The views point into `inside`, so the
    // key is copied before it is kept.
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < inside.size()) {
        while (at < inside.size() && inside[at] == ' ') ++at;
        const std::size_t start = at;
        while (at < inside.size() && inside[at] != ' ') ++at;
        if (at > start) words.push_back(inside.substr(start, at - start));
    }
    if (words.empty()) {
        what = "an entry without a key";
        return false;
    }
    // Five words are the key and four parameters. Fewer are fine, as the missing ones keep their
    // initial 0.
    if (words.size() > 5) {
        what = "more than four parameters";
        return false;
    }
    e.key = std::string(words[0]);
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view w = words[i];
        int32_t value = 0;
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        // Two checks are needed: the error code catches non-numbers and values beyond 32 bits, the
        // end pointer catches trailing characters as in "12x".
        if (ec != std::errc{} || end != w.data() + w.size()) {
            what = "parameter \"" + std::string(w) + "\" is not a 32-bit integer";
            return false;
        }
        e.params[i - 1] = value;
    }
    return true;
}

}  // namespace

// On failure `out` keeps the entries that were completed before the bad line.
bool ParseTextSource(std::string_view text, std::string_view sourceName, std::vector<TextBlockEntry>& out,
                     std::string& error) {
    out.clear();
    std::set<std::string> keys;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        // A newline at the very end of the text ends the loop and adds no empty line.
        at = end == std::string_view::npos ? text.size() : end + 1;
        ++lineNumber;
        // With Windows line ends the '\r' would otherwise hide the closing ']' and stay in the
        // texts.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto fail = [&](const std::string& what) {
            error = std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + what;
            return false;
        };
        // Tested before all else, so a comment inside an entry leaves no empty line behind, though
        // it still counts for the line number. A text line cannot begin with ';'.
        if (!line.empty() && line.front() == ';') continue;
        // Both brackets are needed: "[A] b" is text, "[A b]" is an entry line.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            if (!out.empty()) DropTrailingEmptyLines(out.back());
            TextBlockEntry e;
            std::string what;
            if (!ParseEntryLine(line.substr(1, line.size() - 2), e, what)) return fail(what);
            if (!keys.insert(e.key).second) return fail("key " + e.key + " appears twice");
            out.push_back(std::move(e));
            continue;
        }
        if (out.empty()) {
            if (line.empty()) continue;
            return fail("text before the first [KEY] line");
        }
        out.back().lines.emplace_back(line);
    }
    if (!out.empty()) DropTrailingEmptyLines(out.back());
    return true;
}

bool ReadTextSourceFile(const std::string& path, std::vector<TextBlockEntry>& out, std::string& error) {
    // Binary mode hands the line ends over unchanged; the parser deals with them.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    // An empty file yields an empty text, which parses to no entries and counts as success.
    std::ostringstream text;
    text << file.rdbuf();
    return ParseTextSource(text.str(), path, out, error);
}

}  // namespace contentkit
