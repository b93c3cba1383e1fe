/*
 * Measures, searches, cuts and converts the short texts of the message layer. The functions work
 * on zero-terminated strings or pointer ranges and write to buffers the caller owns;
 * GetProtagonistName is the exception, returning a static buffer of its own. The character
 * functions build on Utf8CharLength, which looks at the first byte alone, and each caller does its
 * own bounding. CountOccurrences steps through a text with FindSequence. ToPackedDecimal produces
 * the digit form that ToFullWidthDigits turns into text.
 */
#include "dialogue/text/message_text_utils.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "app/progress/language_index.h"
#include "app/progress/game_progress.h"
#include "base/utf8.h"
#include "data/pilot_names.h"
#include "data/windows/pilot_display.h"

namespace {

// Order is priority, not position: CutAtSeparator tries the first bracket over the whole text
// before it looks for the second.
constexpr const char* kSpeakerBrackets[] = {"「", "（", "【"};
constexpr const char* kFullWidthDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
constexpr uint32_t kLargestPackable = 99999999;
// A full name of the two name parts and the separator.
constexpr std::size_t kProtagonistNameSize = 289;

bool IsAscii(unsigned char byte) { return byte < 0x80; }


}  // namespace

const char* NameSeparator() { return "・"; }

std::size_t Utf8CharBytes(const char* text) {
    const auto announced = static_cast<std::size_t>(std::max<int32_t>(Utf8CharLength(text), 1));
    std::size_t length = 1;
    while (length < announced && text[length] != '\0') ++length;
    // A three-byte lead followed by one byte and then the zero gives 2, so adding the result to
    // the pointer stops at the terminator.
    return length;
}

// Following bytes are not checked, so the result is what the lead byte promises and may exceed
// what is there. Use Utf8CharBytes to step through text that may be cut short.
int32_t Utf8CharLength(const char* text) {
    if (text == nullptr || text[0] == '\0') return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return 1;
    if (lead >= 0xC0 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xF8 && lead <= 0xFB) return 5;
    if (lead >= 0xFC && lead <= 0xFD) return 6;
    return 0;
}

bool Utf8CharCount(const char* start, const char* end, int32_t& count) {
    count = 0;
    if (start == nullptr || end == nullptr || end <= start) return false;
    if (!IsJapaneseLanguage() && end - start == 1 && start[0] != '\0' && IsAscii(static_cast<unsigned char>(start[0]))) {
        count = 1;
        return true;
    }
    // The walk stops before the last byte. A multi-byte character at the end has already been
    // counted by its lead byte, and the cursor may then land beyond this point without being read.
    const char* last = end - 1;
    const char* cursor = start;
    int32_t found = 0;
    bool allAscii = true;
    while (cursor < last) {
        const int32_t length = Utf8CharLength(cursor);
        if (length == 0) return false;  // a zero byte or a byte that starts no character
        allAscii = allAscii && length == 1;
        cursor += length;
        ++found;
    }
    if (found == 0) return false;
    // Adds the final ASCII byte the walk left out: "ab" finds 1 and returns 2. A mixed range does
    // not get this, so "あb" returns 1.
    count = found + (allAscii && cursor == last ? 1 : 0);
    return true;
}

// Scans from the start because a byte value alone does not tell first from second: the bytes 0x83
// 0x83 0x41 have the kinds 1, 2 and 0. The cost grows with the index.
int32_t ShiftJisByteKind(const char* text, int32_t index) {
    if (text == nullptr || index < 0) return 0;
    int32_t state = 0;
    for (int32_t i = 0; i <= index; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0) return 0;
        if (state == 1) {
            state = byte >= 0x40 && byte <= 0xFC && byte != 0x7F ? 2 : 0;
        } else {
            state = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC) ? 1 : 0;
        }
    }
    return state;
}

const char* FindSequence(const char* first, const char* last, const char* patternFirst, const char* patternLast) {
    if (first == nullptr || last == nullptr || patternFirst == nullptr || patternLast == nullptr) return last;
    return std::search(first, last, patternFirst, patternLast);
}

int32_t CountOccurrences(const char* text, const char* pattern, int32_t offset, int32_t length) {
    if (text == nullptr || pattern == nullptr || offset < 0 || length <= 0) return 0;
    const std::size_t textLength = std::strlen(text);
    const std::size_t patternLength = std::strlen(pattern);
    // An empty pattern has to be turned away here, since a match of length zero would never
    // advance the cursor.
    if (patternLength == 0 || textLength < patternLength || static_cast<std::size_t>(offset) >= textLength) return 0;
    const char* cursor = text + offset;
    // Added as std::size_t, so a large offset plus a large length cannot overflow a signed 32-bit
    // sum.
    const std::size_t rangeEnd = std::min(textLength, static_cast<std::size_t>(offset) + static_cast<std::size_t>(length));
    const char* end = text + rangeEnd;
    int32_t count = 0;
    while (true) {
        const char* found = FindSequence(cursor, end, pattern, pattern + patternLength);
        if (found == end) return count;
        // Non-overlapping matches cannot outnumber the bytes of the text, so this ends the search
        // at the maximum without lowering a count: "a" in "aaa" still gives 3.
        if (count >= static_cast<int32_t>(textLength) - 1) return count + 1;
        ++count;
        cursor = found + patternLength;
    }
}

// The destination is emptied first, so every failure with a usable buffer leaves an empty text.
// Without a bracket nothing is copied and the result is false, as it is for a bracket at the very
// start.
bool CutAtSeparator(const char* text, char* destination, std::size_t size) {
    if (destination != nullptr && size > 0) destination[0] = '\0';
    if (text == nullptr || destination == nullptr || size == 0 || text[0] == '\0') return false;
    const std::string_view whole(text);
    for (const char* bracket : kSpeakerBrackets) {
        const std::size_t at = whole.find(bracket);
        if (at == std::string_view::npos) continue;
        // Whole characters of the text before the bracket that fit.
        utf8::CopyUtf8Range(std::span(destination, std::min(size, at + 1)), text, 0, INT32_MAX);
        break;
    }
    return destination[0] != '\0';
}

// 1234 becomes 0x1234. Eight digits fill all 32 bits, hence the limit; a refused value leaves
// `packed` untouched.
bool ToPackedDecimal(uint32_t value, uint32_t& packed) {
    if (value > kLargestPackable) return false;
    packed = 0;
    for (int shift = 0; value != 0; shift += 4, value /= 10) packed |= (value % 10) << shift;
    return true;
}

int32_t ToFullWidthDigits(uint32_t packed, char* destination) {
    if (destination == nullptr) return 0;
    std::size_t length = 0;
    bool leading = true;
    for (int shift = 28; shift >= 0; shift -= 4) {
        const uint32_t digit = (packed >> shift) & 0xF;
        // Skips leading zeros but never the units digit, so 0 still prints one digit and 0x120
        // prints three. Eight digits of three bytes plus the terminator make the 25 bytes
        // required.
        if (leading && digit == 0 && shift != 0) continue;
        leading = false;
        // A four-bit group above 9 is shown as ９, which keeps the index inside the table.
        const char* text = kFullWidthDigits[std::min<uint32_t>(digit, 9)];
        const std::size_t textLength = std::strlen(text);
        std::memcpy(destination + length, text, textLength);
        length += textLength;
    }
    destination[length] = '\0';
    return static_cast<int32_t>(length);
}

// Each call overwrites the previous result, so copy a name before asking for another. Clearing the
// buffer first is what makes an unknown index, unknown kind or null part come back empty.
const char* GetProtagonistName(int index, int kind) {
    static std::array<char, kProtagonistNameSize> buffer{};
    buffer[0] = '\0';
    const PilotNameRecord* record = GetProtagonistNameRecord(index);
    if (record == nullptr) return buffer.data();
    auto copy = [](const char* text) {
        if (text != nullptr) utf8::CopyUtf8Range(buffer, text, 0, INT32_MAX);
    };
    switch (kind) {
    case 1: copy(record->texts[0]); break;
    // The kinds do not follow the storage order: kind 2 reads entry 2, but kind 3 reads entry 1.
    case 2: copy(record->texts[2]); break;
    case 3: copy(record->texts[1]); break;
    case 4:
        ComposeNameToBuffer(record->nameOrderFlag, record->texts[1], record->texts[2], buffer.data(),
                            static_cast<int32_t>(buffer.size()));
        break;
    default: break;
    }
    return buffer.data();
}
