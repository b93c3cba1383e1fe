/*
 * Finds the keywords marked inside a message text and works out where they stand. GetWord copies
 * the n-th marked word into the scratch buffer, FindPosition rebuilds the marked form from that
 * copy and searches the text for it line by line, and Locate then corrects the column for markers
 * that are not drawn. SetText must come first; without a text each lookup fails.
 */
#include "dialogue/keywords/keyword_locator.h"

#include <array>
#include <cstring>
#include <string_view>

#include "base/utf8.h"

namespace {

constexpr std::string_view kBegin = "$kwb";
constexpr std::string_view kEnd = "$kwe";

}  // namespace

namespace MtA {

bool CountUtf8Characters(const char* text, std::size_t bytes, int32_t& count) {
    count = 0;
    std::size_t at = 0;
    while (at < bytes) {
        int32_t length = 0;
        // On failure count keeps the number of characters passed before the bad byte.
        if (utf8::Utf8CharLength(text + at, bytes - at, length) != 0) return false;
        at += static_cast<std::size_t>(length);
        ++count;
    }
    return true;
}

const char* Keyword::GetWord(int32_t n) {
    if (text_ == nullptr || n < 0) return nullptr;
    const std::string_view text(text_);
    std::size_t at = 0;
    for (int32_t i = 0;; ++i) {
        at = text.find(kBegin, at);
        if (at == std::string_view::npos) return nullptr;
        at += kBegin.size();
        if (i == n) break;
    }
    const std::size_t end = text.find(kEnd, at);
    // A word must be closed and hold at least one byte: for "$kwb$kwe" end equals at, and the
    // result is null.
    if (end == std::string_view::npos || end == at) return nullptr;
    scratch_.assign(text.substr(at, end - at));
    return scratch_.c_str();
}

bool Keyword::FindPosition(int32_t n, KeywordPosition& out) {
    const char* word = GetWord(n);
    if (word == nullptr) return false;
    const std::size_t wordBytes = scratch_.size();
    // The markers take 8 bytes, so the longest word accepted has 263. The test must come before
    // the copies into the fixed buffer.
    if (wordBytes + kBegin.size() + kEnd.size() > kMaxMarkedBytes) return false;
    std::array<char, kMaxMarkedBytes> buffer{};
    std::memcpy(buffer.data(), kBegin.data(), kBegin.size());
    std::memcpy(buffer.data() + kBegin.size(), scratch_.data(), wordBytes);
    std::memcpy(buffer.data() + kBegin.size() + wordBytes, kEnd.data(), kEnd.size());
    const std::string_view marked(buffer.data(), kBegin.size() + wordBytes + kEnd.size());

    const std::string_view text(text_);
    std::size_t lineStart = 0;
    for (int32_t line = 0; line < kMaxLines; ++line) {
        const std::size_t feed = text.find('\n', lineStart);
        const std::string_view lineText =
            text.substr(lineStart, feed == std::string_view::npos ? std::string_view::npos : feed - lineStart);
        const std::size_t found = lineText.find(marked);
        if (found != std::string_view::npos) {
            int32_t column = 0;
            if (!CountUtf8Characters(lineText.data(), found, column)) column = static_cast<int32_t>(found) + 4;
            int32_t length = 0;
            CountUtf8Characters(word, wordBytes, length);
            out.line = static_cast<uint8_t>(line);
            out.column = static_cast<uint8_t>(column);
            out.length = static_cast<uint8_t>(length);
            out.byteOffset = static_cast<uint8_t>(found + kBegin.size());
            return true;
        }
        if (feed == std::string_view::npos) return false;
        lineStart = feed + 1;
    }
    return false;
}

bool Keyword::Locate(int32_t n, KeywordPosition& out) {
    if (!FindPosition(n, out)) return false;
    // The line again: count the opening markers up to and including this keyword's.
    const std::string_view text(text_);
    std::size_t lineStart = 0;
    // Each find succeeds, since FindPosition has already walked past the same line feeds.
    for (int32_t line = 0; line < out.line; ++line) lineStart = text.find('\n', lineStart) + 1;
    const std::string_view upTo = text.substr(lineStart, out.byteOffset);
    int32_t markers = 0;
    for (std::size_t at = upTo.find(kBegin); at != std::string_view::npos; at = upTo.find(kBegin, at + kBegin.size())) {
        ++markers;
    }
    // Each earlier keyword on the line adds 8 marker characters to the raw column. In "$kwbAB$kwe
    // x $kwbCD$kwe" the second opening marker starts at 13 and two markers are counted, so 13 - 8
    // leaves 5, the length of "AB x ".
    if (markers > 1) out.column = static_cast<uint8_t>(out.column - 8 * (markers - 1));
    return true;
}

}  // namespace MtA
