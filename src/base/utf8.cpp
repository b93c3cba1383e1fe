/*
 * Decodes UTF-8 and walks terminated strings by whole characters for range copies and line
 * handling. The lead byte gives the length and payload mask, the decoder checks the continuation
 * bytes, and a wrapper limits this to four bytes and turns failure into length 0, which ends the
 * walks. Counting and splitting lines share one break test and step alike, so their totals agree.
 * Nothing is kept between calls.
 */
#include "base/utf8.h"

#include <cstring>

namespace utf8 {

namespace {

// The sequence length a lead byte announces; 0 for a continuation byte or 0xFE / 0xFF.
int32_t LeadLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    if (lead < 0xFE) return 6;
    return 0;
}

// Payload bits of the lead byte, indexed by sequence length; entry 0 is not reached because the
// decoder rejects length 0 first.
constexpr uint8_t kLeadMasks[7] = {0, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};

// Length of the line break at `text` (LF 1, backslash n 2, an escaped backslash -1 for two bytes to skip), else 0.
int32_t BreakAt(const char* text) {
    if (text[0] == '\n') return 1;
    if (text[0] == '\\' && text[1] == 'n') return 2;
    // The pair has to be consumed whole: in backslash, backslash, n, stepping one byte would make
    // the second backslash and the n look like a break.
    if (text[0] == '\\' && text[1] == '\\') return -1;
    return 0;
}

}  // namespace

int32_t DecodeUtf8Bytes(const char* text, std::size_t available, int32_t& length, char32_t& code) {
    if (text == nullptr || available == 0) return -1;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    const int32_t n = LeadLength(bytes[0]);
    if (n == 0 || static_cast<std::size_t>(n) > available) return -1;
    // Each continuation byte appends six low bits: E3 81 82 starts as 3, becomes 0xC1, then
    // 0x3042.
    char32_t value = bytes[0] & kLeadMasks[n];
    for (int32_t i = 1; i < n; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) return -1;
        value = (value << 6) | (bytes[i] & 0x3F);
    }
    length = n;
    code = value;
    return 0;
}

int32_t Utf8CharLength(const char* text, std::size_t available, int32_t& length) {
    char32_t code = 0;
    return DecodeUtf8Bytes(text, available, length, code);
}

int32_t DecodeTextChar(const char* text, char32_t& code) {
    if (text == nullptr || text[0] == 0) return 0;
    int32_t length = 0;
    // The sequence is read only as far as its bytes are continuation bytes, so the terminator stops it.
    if (DecodeUtf8Bytes(text, 4, length, code) != 0 || code == 0) return 0;
    return length;
}

char* CopyUtf8Range(std::span<char> destination, const char* text, int32_t first, int32_t count) {
    if (destination.empty()) return nullptr;
    std::size_t written = 0;
    if (text != nullptr) {
        int32_t index = 0;
        char32_t code = 0;
        for (int32_t length = DecodeTextChar(text, code); length > 0 && index < first + count;
             text += length, ++index, length = DecodeTextChar(text, code)) {
            if (index < first) continue;
            // The >= keeps one byte for the terminator: a three-byte character needs a buffer of
            // at least four.
            if (written + static_cast<std::size_t>(length) >= destination.size()) break;
            std::memcpy(destination.data() + written, text, static_cast<std::size_t>(length));
            written += static_cast<std::size_t>(length);
        }
    }
    destination[written] = 0;
    return destination.data();
}

int32_t CountTextLines(const char* text) {
    if (text == nullptr || text[0] == 0) return 0;
    int32_t lines = 1;
    char32_t code = 0;
    while (*text != 0) {
        const int32_t brk = BreakAt(text);
        if (brk != 0) {
            if (brk > 0) ++lines;
            text += brk > 0 ? brk : 2;
            continue;
        }
        const int32_t length = DecodeTextChar(text, code);
        if (length == 0) break;
        text += length;
    }
    return lines;
}

int32_t SplitTextLines(const char* text, std::span<char* const> lines, std::size_t bufferSize) {
    if (text == nullptr || text[0] == 0) return 0;
    int32_t found = 0;
    const char* lineStart = text;
    std::size_t stored = 0;
    // Stores the line that ended before `end` (when a buffer is left for it).
    auto finish = [&](const char* end) {
        // The stored index advances only on a write, so a null buffer also ends storing for all
        // later lines, while found keeps counting.
        if (stored < lines.size() && lines[stored] != nullptr && bufferSize > 0) {
            char* out = lines[stored];
            std::size_t written = 0;
            char32_t code = 0;
            for (const char* p = lineStart; p < end;) {
                // An escaped backslash is copied as both bytes, or left out whole when it does not
                // fit.
                const int32_t length = BreakAt(p) == -1 ? 2 : DecodeTextChar(p, code);
                if (length == 0 || written + static_cast<std::size_t>(length) >= bufferSize) break;
                std::memcpy(out + written, p, static_cast<std::size_t>(length));
                written += static_cast<std::size_t>(length);
                p += length;
            }
            out[written] = 0;
            ++stored;
        }
        ++found;
    };
    char32_t code = 0;
    while (*text != 0) {
        const int32_t brk = BreakAt(text);
        if (brk > 0) {
            finish(text);
            text += brk;
            lineStart = text;
            continue;
        }
        const int32_t length = brk < 0 ? 2 : DecodeTextChar(text, code);
        if (length == 0) break;
        text += length;
    }
    // The last line has no break to close it, so a text ending in a break yields a final empty
    // line.
    finish(text);
    return found;
}

std::size_t WholeCharacterPrefix(const char* text, std::size_t size, std::size_t limit) {
    if (size <= limit) return size;
    // The byte at limit is the first one left out; if it is a continuation byte, the cut lies
    // inside a character. For one ASCII letter plus a three-byte character and limit 3, length
    // steps 3, 2, 1 and 1 is returned.
    std::size_t length = limit;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return length;
}

}  // namespace utf8
