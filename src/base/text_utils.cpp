/*
 * Copies, widens, pads and replaces text in bounded buffers, with a few numeric helpers beside it.
 * Widening rests on a table built at compile time that maps ASCII bytes to full-width UTF-8
 * characters; the number formatters print plain digits first and send them through the same
 * conversion. The copying routines clear the destination up front and stop one byte short of its
 * size, so the result stays terminated. Callers that pass no buffer to the widening functions
 * share a static one.
 */
#include "base/text_utils.h"

#include "base/utf8.h"
#include "base/ui_strings.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

using FullWidthText = std::array<char, 4>;

// Builds the three-byte form, which fits codes from U+0800 to U+FFFF, with a zero behind it so
// that an entry can be used as a string. U+3000 gives E3 80 80.
constexpr FullWidthText Utf8Of(char32_t code) {
    return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F)), 0};
}

constexpr std::array<FullWidthText, 128> BuildFullWidthTable() {
    std::array<FullWidthText, 128> table{};
    table[' '] = Utf8Of(0x3000);
    // Printable ASCII and the full-width block run in the same order, so a fixed distance maps
    // them: 'A' (0x41) becomes U+FF21.
    for (char32_t c = 0x21; c <= 0x7E; ++c) table[c] = Utf8Of(0xFF01 + (c - 0x21));
    // These entries replace what the loop has just written, so they must come after it.
    table['"'] = Utf8Of(0x201D);
    table['\''] = Utf8Of(0x2019);
    table['\\'] = Utf8Of(0xFFE5);
    // An empty entry means no full-width form, so ToFullWidth copies this character unchanged, as
    // it does control characters.
    table['`'] = FullWidthText{};
    return table;
}

constexpr std::array<FullWidthText, 128> kFullWidthTable = BuildFullWidthTable();

}  // namespace

void StrCatBounded(char* dst, const char* src, std::size_t size) { StrAppendSafe(dst, src, size); }
void StrCatBoundedAlt(char* dst, const char* src, std::size_t size) { StrAppendSafe(dst, src, size); }
void StrCopyBoundedAlt(char* dst, const char* src, std::size_t size) { StrCopyBounded(dst, src, size); }

// Copies one line without its newline and returns the start of the next, or null after the last,
// so a caller can loop on the result. The return value is the same when the copy was cut or there
// is no destination.
const char* CopyTextLine(const char* text, char* dst, std::size_t size) {
    if (dst != nullptr && size > 0) std::memset(dst, 0, size);
    if (text == nullptr) return nullptr;
    const char* end = std::strchr(text, '\n');
    const std::size_t n = end != nullptr ? static_cast<std::size_t>(end - text) : std::strlen(text);
    if (dst != nullptr && size > 0) {
        if (n < size) {
            std::memcpy(dst, text, n);
        } else {
            std::size_t copied = 0;
            int32_t length = 0;
            // A line that is too long is cut between characters, not inside one. With a size of 8
            // and three-byte characters, two are copied (6 bytes), since a third would need 9 and
            // the terminator. A sequence that fails the length check ends the copy too.
            while (copied < n && utf8::Utf8CharLength(text + copied, 4, length) == 0 &&
                   copied + static_cast<std::size_t>(length) < size) {
                std::memcpy(dst + copied, text + copied, static_cast<std::size_t>(length));
                copied += static_cast<std::size_t>(length);
            }
        }
    }
    return end != nullptr ? end + 1 : nullptr;
}

const char* HalfToFullWidth(uint8_t byte) {
    // Bytes from 0x80 up lie outside the table and give null, like those with an empty entry.
    if (byte >= kFullWidthTable.size() || kFullWidthTable[byte][0] == 0) return nullptr;
    return kFullWidthTable[byte].data();
}

const char* ToFullWidth(const char* text, char* buffer, std::size_t size) {
    // One buffer serves every call without its own, so the next such call overwrites an earlier
    // result.
    static char shared[512];
    if (buffer == nullptr) {
        buffer = shared;
        size = sizeof shared;
    }
    if (size == 0) return buffer;
    std::memset(buffer, 0, size);
    if (text == nullptr) return buffer;
    std::size_t written = 0;
    char32_t code = 0;
    for (int32_t length = utf8::DecodeTextChar(text, code); length > 0; length = utf8::DecodeTextChar(text, code)) {
        const char* out = text;
        std::size_t outLength = static_cast<std::size_t>(length);
        // Only single-byte characters are looked up; longer ones are already beyond ASCII and are
        // copied as they are.
        if (length == 1) {
            if (const char* wide = HalfToFullWidth(static_cast<uint8_t>(*text))) {
                out = wide;
                outLength = std::strlen(wide);
            }
        }
        // A character is written whole or not at all, and the strict limit leaves the last cleared
        // byte as terminator.
        if (written + outLength >= size) break;
        std::memcpy(buffer + written, out, outLength);
        written += outLength;
        text += length;
    }
    return buffer;
}

const char* ToFullWidthAlt(const char* text, char* buffer, std::size_t size) { return ToFullWidth(text, buffer, size); }

const char* NumberToFullWidth(uint32_t value, char* buffer, std::size_t size) {
    static char shared[64];
    if (buffer == nullptr) {
        buffer = shared;
        size = sizeof shared;
    }
    char digits[16];
    // The value is printed as signed, so 4294967295 comes out as a full-width -1.
    std::snprintf(digits, sizeof digits, "%d", static_cast<int32_t>(value));
    return ToFullWidth(digits, buffer, size);
}

// Pads on the left with ideographic spaces, counting the width in characters, not bytes: 42 at
// width 5 gives three spaces and two digits, 15 bytes plus the terminator. A number wider than the
// width gets no padding.
const char* FormatRightAligned(char* out, std::size_t capacity, int32_t value, int32_t width) {
    if (out == nullptr || capacity == 0) return out;
    static constexpr char kIdeographicSpace[] = "\xE3\x80\x80";
    constexpr std::size_t kSpaceBytes = sizeof kIdeographicSpace - 1;
    char digits[16];
    const int32_t count = std::snprintf(digits, sizeof digits, "%d", value);
    std::size_t written = 0;
    // Padding stops while at least one byte is left, so the conversion below always has room for
    // its terminator.
    for (int32_t i = count; i < width && written + kSpaceBytes < capacity; ++i) {
        std::memcpy(out + written, kIdeographicSpace, kSpaceBytes);
        written += kSpaceBytes;
    }
    ToFullWidth(digits, out + written, capacity - written);
    return out;
}

// Scans the text once from left to right and, at each position, takes the first pair in table
// order that matches, so a longer source must stand before its own prefix. Replacement text is not
// scanned again. The result says whether anything matched, not whether everything fitted.
bool ReplaceSubstrings(const char* text, char* dst, std::size_t size, std::span<const TextReplacement> table) {
    if (dst == nullptr || size == 0) return false;
    std::memset(dst, 0, size);
    if (text == nullptr) return false;
    bool any = false;
    std::size_t used = 0;
    auto append = [&](const char* bytes, std::size_t length) {
        // Room excludes the terminator and shrinks to 0 when the buffer is full; the scan then
        // goes on without writing.
        const std::size_t room = size - 1 - used;
        const std::size_t n = length < room ? length : room;
        std::memcpy(dst + used, bytes, n);
        used += n;
    };
    while (*text != 0) {
        bool matched = false;
        for (const TextReplacement& pair : table) {
            // A null source ends the table early, while an empty one is skipped because it would
            // match everywhere without advancing the text.
            if (pair.source == nullptr) break;
            const std::size_t length = std::strlen(pair.source);
            if (length == 0 || std::strncmp(text, pair.source, length) != 0) continue;
            // With a null replacement the matched source is simply removed.
            if (pair.replacement != nullptr) append(pair.replacement, std::strlen(pair.replacement));
            text += length;
            matched = any = true;
            break;
        }
        if (!matched) append(text++, 1);
    }
    return any;
}

int32_t CountDigits(int32_t value) {
    char digits[16];
    // A minus sign is counted as well: -15 gives 3.
    return std::snprintf(digits, sizeof digits, "%d", value);
}

uint16_t Sum16Checksum(std::span<const uint8_t> bytes) {
    const std::size_t words = bytes.size() / 2;
    uint16_t sum = 0;
    // The last whole word is left out of the sum, and so is an odd final byte: 8 bytes add words 0
    // to 2. Words are read low byte first and the sum wraps at 16 bits.
    for (std::size_t i = 0; i + 1 < words; ++i) {
        sum = static_cast<uint16_t>(sum + (bytes[2 * i] | bytes[2 * i + 1] << 8));
    }
    return sum;
}

bool SegmentIntersection(Vec2f p0, Vec2f p1, Vec2f q0, Vec2f q1, Vec2f& point) {
    const Vec2f r{p1.x - p0.x, p1.y - p0.y};
    const Vec2f s{q1.x - q0.x, q1.y - q0.y};
    // The cross product of the two directions is zero for parallel segments; these report no
    // crossing, even when they overlap.
    const float denominator = r.x * s.y - s.x * r.y;
    if (denominator == 0) return false;
    const float t = ((q1.x - p0.x) * s.y - (q1.y - p0.y) * s.x) / denominator;
    // Here u runs from q1 back towards q0, while t runs from p0 to p1. For (0,0)-(2,2) and
    // (0,2)-(2,0) the denominator is -8, both are 0.5 and the point is (1,1).
    const float u = ((q1.y - p0.y) * r.x - (q1.x - p0.x) * r.y) / denominator;
    // Touching at an end counts as crossing; on a miss `point` keeps its old value.
    if (t < 0 || t > 1 || u < 0 || u > 1) return false;
    point = {p0.x + t * r.x, p0.y + t * r.y};
    return true;
}
