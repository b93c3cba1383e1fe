// The message layer's small text functions: UTF-8 character length and count, a Shift-JIS byte classifier,
// substring search and counting, cutting a speaker's name at its opening bracket, packed decimal digits and their
// full-width form, and the protagonists' names by kind. Texts are UTF-8.
#pragma once
#include <cstddef>
#include <cstdint>

// The separator between the parts of a composed full name.
const char* NameSeparator();

// 0 for none or an empty text, else the length its first byte announces (1..6); 0 for a continuation byte, 0xFE
// and 0xFF.
int32_t Utf8CharLength(const char* text);
// The bytes of the character at a non-empty text that are there: the announced length (1 for a byte that starts
// none), cut short at a zero byte, so that a damaged text never leads past its end.
std::size_t Utf8CharBytes(const char* text);
// The characters that start in [start, end - 1): false for a zero byte, a byte that starts no character or no
// character at all; when they are all ASCII and fill the range exactly, one more is counted. Outside Japanese, a
// single ASCII character in the range counts 1.
bool Utf8CharCount(const char* start, const char* end, int32_t& count);
// 0 single byte, 1 first and 2 second byte of a double-byte character, at position `index`; 0 when the text ends
// first.
int32_t ShiftJisByteKind(const char* text, int32_t index);
// The first occurrence of the pattern in [first, last), else last.
const char* FindSequence(const char* first, const char* last, const char* patternFirst, const char* patternLast);
// Non-overlapping occurrences of the pattern within [offset, offset + length) of the text (cut at its end); 0 for
// an empty or negative length.
int32_t CountOccurrences(const char* text, const char* pattern, int32_t offset, int32_t length);
// The text before its first "「" (else "（", else "【") into the destination (at most size - 1 bytes, cut after a
// whole character); true when that is not empty.
bool CutAtSeparator(const char* text, char* destination, std::size_t size);
// The decimal digits four bits each, units lowest; false above 99999999.
bool ToPackedDecimal(uint32_t value, uint32_t& packed);
// The packed digits as full-width digits without leading zeros (at least one); the destination holds 25 bytes.
// Returns the byte length.
int32_t ToFullWidthDigits(uint32_t packed, char* destination);

// Protagonist `index`'s name of `kind`: 1 call name, 2 first name, 3 last name, 4 full name; any other kind, or no
// such protagonist, an empty text. The text lives in a shared buffer until the next call.
const char* GetProtagonistName(int index, int kind);
