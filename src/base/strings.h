// String helpers shared by every layer.
//
// Wide text is UTF-16 (char16_t), as the game's data stores it; capacities and lengths of wide buffers count
// UTF-16 units.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

using WideChar = char16_t;

// printf-style formatting into a bounded buffer. Returns the length, or -1 when the result did not fit (the buffer
// then holds the truncated text, terminated) or the format failed.
int FormatString(std::span<char> out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The same for wide text. The format is a narrow printf format; "%s" arguments are narrow (UTF-8) strings and
// "%ls" arguments are wchar_t strings. Returns the length in UTF-16 units, or -1 when it did not fit.
int FormatWide(std::span<WideChar> out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Capitalises a key name in place: the first character upper-cased, characters 2..length lower-cased, with the
// accented Latin letters the key names use handled explicitly. length <= 0 changes nothing.
void CapitaliseKeyName(WideChar* text, int length);

// Converts zero-terminated UTF-16 text to UTF-8 into `out` (terminated). Empty text leaves `out` unchanged.
// Returns false (out unchanged) when the result does not fit.
bool WideToUtf8(std::span<char> out, const WideChar* text);

// UTF-16 to UTF-8 and back as strings; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// True when a and b are the same text with ASCII letters compared without case (file names, setting keys); other
// bytes must match exactly, whatever the locale.
bool EqualNoCaseAscii(std::string_view a, std::string_view b);

// Length in UTF-16 units of zero-terminated wide text.
std::size_t WideLength(const WideChar* text);

// Size of a file named the system's way (resolved through the file-name rules), or 0 when it cannot be measured.
uint64_t GetFileSizeByName(const char* path);

// The platform-information record. Its last field, the content-variant flag, is never filled and reads 0.
struct PlatformInfo {
    uint8_t contentVariant = 0;
};
void ClearPlatformInfo(PlatformInfo& record);
uint8_t GetContentVariantFlag(const PlatformInfo& record);
