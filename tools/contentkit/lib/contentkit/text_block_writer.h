// Writer of text blocks (ui/core/text_block.h), the format of every dictionary of the UI layer, and the reader of
// their human-editable source:
//
//   ; a comment line
//   [KEY]              starts an entry; [KEY p0 p1 p2 p3] gives its four integer parameters (missing ones are 0)
//   first line         every following line is a line of the entry, empty lines included,
//   second line        except the empty lines at the end of an entry, which are dropped
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace contentkit {

struct TextBlockEntry {
    std::string key;
    std::vector<std::string> lines;
    std::array<int32_t, 4> params{};
};

// The block: header, string pool (each entry's key, then its lines), string-offset table, entry table. Keys may
// repeat (the dictionary takes the later entry).
std::vector<uint8_t> BuildTextBlock(std::span<const TextBlockEntry> entries);

// Reads a source text; false with "<sourceName>:<line>: <what>" in `error` for text before the first entry, an
// entry line without a key, a parameter that is not an integer, more than four parameters or a repeated key.
bool ParseTextSource(std::string_view text, std::string_view sourceName, std::vector<TextBlockEntry>& out,
                     std::string& error);

// Reads and parses a source file.
bool ReadTextSourceFile(const std::string& path, std::vector<TextBlockEntry>& out, std::string& error);

}  // namespace contentkit
