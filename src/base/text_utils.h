// Small text utilities: bounded string appends, a UTF-8 aware line copy, full-width conversion, table-driven
// substring replacement, digit counting, a 16-bit checksum and a segment intersection (the text style presets and the
// rectangle in a base resolution are draw2d/text/text_style_presets.h). Shared result buffers are overwritten by
// every call that uses them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

// Appends at most size - strlen(dst) - 1 bytes of src, always terminated (StrAppendSafe of the UI core).
void StrCatBounded(char* dst, const char* src, std::size_t size);
void StrCatBoundedAlt(char* dst, const char* src, std::size_t size);
// StrCopyBounded (base/ui_strings.h) under its second name.
void StrCopyBoundedAlt(char* dst, const char* src, std::size_t size);

// Copies the first line (up to the first LF) into dst, zero-filled first; a line that does not fit is cut after the
// last whole character that does. Returns the text after the LF, or null when there is none.
const char* CopyTextLine(const char* text, char* dst, std::size_t size);

// One-byte characters to their full-width forms (a character without one is copied as it is), longer characters
// unchanged; stops at a character that does not decode or would fill the buffer. Null dst: a shared 512-byte buffer.
const char* ToFullWidth(const char* text, char* buffer, std::size_t size);
const char* ToFullWidthAlt(const char* text, char* buffer, std::size_t size);
// The value written with "%d" (as a signed number), then ToFullWidth; null dst: a shared 64-byte buffer.
const char* NumberToFullWidth(uint32_t value, char* buffer, std::size_t size);
// The value in full-width digits, preceded by (width - its character count) ideographic spaces (U+3000), into out;
// a text that does not fit is cut after the last whole character that does. Returns out.
const char* FormatRightAligned(char* out, std::size_t capacity, int32_t value, int32_t width);
// The full-width UTF-8 text of a one-byte character, or null when it has none.
const char* HalfToFullWidth(uint8_t byte);

struct TextReplacement {
    const char* source;  // null ends a table
    const char* replacement;
};
// At each position the first pair whose source matches appends its replacement; other bytes are copied. Every
// append is bounded by the size. True when any pair matched.
bool ReplaceSubstrings(const char* text, char* dst, std::size_t size, std::span<const TextReplacement> table);

// Characters of the decimal form, the minus sign included.
int32_t CountDigits(int32_t value);
// Wrapping sum of the little-endian 16-bit words of the bytes, the last word excluded.
uint16_t Sum16Checksum(std::span<const uint8_t> bytes);

struct Vec2f {
    float x = 0;
    float y = 0;
};
// True when the segments meet; the point lies on p0-p1. Parallel segments give false.
bool SegmentIntersection(Vec2f p0, Vec2f p1, Vec2f q0, Vec2f q1, Vec2f& point);
