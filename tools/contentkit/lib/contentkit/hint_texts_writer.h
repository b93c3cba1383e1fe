// Writer of the hint titles' entry (stage-data number 1 of each language's pack): a 16-byte header whose int32 at 8 is
// the offset of the table of 132 text offsets (right after the header) and whose int32 at 12 is where the texts
// start (right after the table), then the zero-ended titles. A title's offset counts from the texts' start; a hint
// without a title gets -1, which the game reads as "no title" (the placeholder).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace contentkit {

inline constexpr std::size_t kHintTitleCount = 132;
using HintTitles = std::array<std::optional<std::string>, kHintTitleCount>;

std::vector<uint8_t> BuildHintTextsFile(const HintTitles& titles);

// The titles of a text source (the text block's source format): entry "[n]" (n from 0 to 131) holds hint n's title
// as its one line. False with the file, line or entry at fault in `error`.
bool ReadHintTitlesSource(const std::string& path, HintTitles& titles, std::string& error);

}  // namespace contentkit
