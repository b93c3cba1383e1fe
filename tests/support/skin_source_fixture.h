// A skin bound from source text (the content kit's skin source) as the active skin, for tests that draw through it.
#pragma once
#include <string>
#include <string_view>

namespace testsupport {

// Parses the source and loads its layout and style blocks into the skin manager; false with the parser's message
// (or a note that the manager refused the blocks) in `error`.
bool UseSkinSource(std::string_view source, std::string& error);

}  // namespace testsupport
