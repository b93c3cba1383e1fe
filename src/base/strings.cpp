/*
 * Formats text into bounded buffers, converts between UTF-16 and UTF-8, and offers small helpers
 * for comparing, measuring and recasing text and for file sizes. The two converters decode one
 * code point at a time and hand it to an append helper that encodes it for the other side. Wide
 * formatting builds on them: it formats narrow text first, then converts the result and cuts it to
 * the buffer. Malformed input does not stop a conversion; it turns into U+FFFD and decoding goes
 * on.
 */
#include "base/strings.h"

#include "platform/os/paths.h"
#include "platform/os/file_status.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <vector>

int FormatString(std::span<char> out, const char* format, ...) {
    if (out.empty() || format == nullptr) return -1;
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(out.data(), out.size(), format, args);
    va_end(args);
    // vsnprintf returns the length the whole text needs without its terminator, so 8 characters
    // for an 8-byte buffer already count as cut.
    if (length < 0 || static_cast<std::size_t>(length) >= out.size()) return -1;
    return length;
}

namespace {

void AppendUtf16(std::u16string& out, char32_t c) {
    // Values past U+10FFFF and lone surrogates have no valid UTF-16 form, so they are replaced
    // here, which also covers surrogates that arrive encoded as UTF-8.
    if (c >= 0x110000 || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The 20 bits left after the subtraction split into two halves of 10: U+1F600 gives
        // 0xF600, hence 0xD83D and 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate is joined only with a low one right after it; the bounds test comes
        // first so that the last unit never reads past the view. 0xD83D 0xDE00 becomes U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The count of continuation bytes comes from the lead byte's top bits; -1 marks a byte
        // that cannot start a character, such as a stray continuation byte.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the text is given up before its missing bytes are read.
        // Only one byte is skipped, so a final E3 81 yields two U+FFFD.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            AppendUtf16(out, 0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three further
        // bytes. E3 81 82 starts with 3, then grows to 0xC1 and 0x3042.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok) {
            AppendUtf16(out, 0xFFFD);
            // Moving on by one byte, not by the whole expected length, lets a valid character that
            // begins inside the broken sequence still be decoded.
            ++i;
            continue;
        }
        AppendUtf16(out, c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool EqualNoCaseAscii(std::string_view a, std::string_view b) {
    // Folding ASCII case never changes the number of bytes, so texts of different length cannot
    // match.
    if (a.size() != b.size()) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::size_t WideLength(const WideChar* text) {
    std::size_t n = 0;
    if (text != nullptr) {
        while (text[n] != 0) ++n;
    }
    return n;
}

// Formats twice: the first pass only measures, the second writes into a buffer of exactly that
// size, so the narrow text is never cut. Only the converted text is limited by the capacity of the
// output.
int FormatWide(std::span<WideChar> out, const char* format, ...) {
    if (out.empty() || format == nullptr) return -1;
    va_list args;
    va_start(args, format);
    va_list measure;
    // A va_list cannot be used again once vsnprintf has walked it, so the measuring pass gets its
    // own copy.
    va_copy(measure, args);
    const int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (needed < 0) {
        va_end(args);
        out[0] = 0;
        return -1;
    }
    std::vector<char> narrow(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(narrow.data(), narrow.size(), format, args);
    va_end(args);

    const std::u16string wide = Utf8ToUtf16(std::string_view(narrow.data(), static_cast<std::size_t>(needed)));
    // One unit is kept back for the terminator. When the text is longer, the buffer holds its
    // terminated front part and the result is -1.
    const std::size_t copied = std::min(wide.size(), out.size() - 1);
    std::copy_n(wide.begin(), copied, out.begin());
    out[copied] = 0;
    return copied == wide.size() ? static_cast<int>(copied) : -1;
}

void CapitaliseKeyName(WideChar* text, int length) {
    if (text == nullptr || length <= 0) return;
    // towupper and towlower depend on the current locale and may leave accented letters alone, so
    // those are mapped by their code values first.
    auto upper = [](WideChar c) -> WideChar {
        switch (c) {
            case 228: return 196;  // ä
            case 231: return 199;  // ç
            case 241: return 209;  // ñ
            case 246: return 214;  // ö
            case 252: return 220;  // ü
            default: return static_cast<WideChar>(std::towupper(c));
        }
    };
    auto lower = [](WideChar c) -> WideChar {
        switch (c) {
            case 196: return 228;  // Ä
            case 199: return 231;  // Ç
            case 209: return 241;  // Ñ
            case 214: return 246;  // Ö
            case 217: return 249;  // Ù
            case 220: return 252;  // Ü
            default: return static_cast<WideChar>(std::towlower(c));
        }
    };
    text[0] = upper(text[0]);
    // The loop trusts the length and does not stop at a zero unit, so the buffer must hold at
    // least that many units.
    for (int i = 1; i < length; ++i) text[i] = lower(text[i]);
}

bool WideToUtf8(std::span<char> out, const WideChar* text) {
    const std::size_t length = WideLength(text);
    // Null text measures 0 as well, so it counts as empty and succeeds without writing a
    // terminator.
    if (length == 0) return true;
    const std::string utf8 = Utf16ToUtf8(std::u16string_view(text, length));
    // The size is checked before the first byte is copied, which is what keeps the output
    // untouched on failure.
    if (utf8.size() + 1 > out.size()) return false;
    std::copy(utf8.begin(), utf8.end(), out.begin());
    out[utf8.size()] = '\0';
    return true;
}

uint64_t GetFileSizeByName(const char* path) {
    if (path == nullptr) return 0;
    const std::string resolved = plat::os::ResolvePath(path);
    const int64_t size = plat::os::RegularFileSize(resolved.c_str());
    return size < 0 ? 0 : static_cast<uint64_t>(size);
}

void ClearPlatformInfo(PlatformInfo& record) { record = PlatformInfo{}; }

uint8_t GetContentVariantFlag(const PlatformInfo& record) { return record.contentVariant; }
