// UTF-8 helpers of the text code: decoding one character, copying a range of characters, counting and splitting
// lines. A line break is LF or the two characters backslash and n (the layout's line-break code).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace utf8 {

// One character of at most `available` bytes: 0 with its length (1..6, by the lead byte) and code, or -1 for a
// stray continuation byte, a lead byte 0xFE or 0xFF, a sequence longer than `available` or a bad continuation
// byte.
int32_t DecodeUtf8Bytes(const char* text, std::size_t available, int32_t& length, char32_t& code);
// The same status, giving only the length.
int32_t Utf8CharLength(const char* text, std::size_t available, int32_t& length);

// The character at `text` as the text layout reads it: its length (1..4) and code, or 0 at the end of the text, at
// a zero character and at anything that is not a sequence of at most four bytes.
int32_t DecodeTextChar(const char* text, char32_t& code);

// `count` characters starting at character index `first`, into `destination` (always terminated when it is not
// empty; a character that does not fit is left out with everything after it). Copying stops at the end of the
// text, at an invalid sequence or at a zero character. Returns the destination's data (null when it is empty).
char* CopyUtf8Range(std::span<char> destination, const char* text, int32_t first, int32_t count);

// How many of `size` bytes of text fit in `limit` bytes without splitting a character: `size` when it fits, else
// `limit` stepped back to the first byte of the character it would cut.
std::size_t WholeCharacterPrefix(const char* text, std::size_t size, std::size_t limit);

// 0 for an empty text, else 1 plus the number of line breaks; counting stops at an invalid sequence.
int32_t CountTextLines(const char* text);

// Copies each line (without its break) into the next buffer of `lines` (each `bufferSize` bytes), zero-terminated
// and cut after a whole character when longer, while fewer than lines.size() lines are stored. Returns the number
// of lines found (stored or not). An invalid sequence ends the text.
int32_t SplitTextLines(const char* text, std::span<char* const> lines, std::size_t bufferSize);

}  // namespace utf8
