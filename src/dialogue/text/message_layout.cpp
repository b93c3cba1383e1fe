/*
 * Turns one text into positioned, styled draw calls. DrawText copies the styles into members,
 * LayoutLines copies each line into a buffer and walks it, ScanSegment sizes the next segment, and
 * DrawSegment resolves its style, place and content before DrawSegmentText hands it to the text
 * front. The pixel advance and character count are reset per line and carry the position from one
 * segment to the next, so segments must be drawn in order. The free functions at the end split
 * texts at line feeds without any of this state.
 */
#include "dialogue/text/message_layout.h"

#include "app/progress/game_progress.h"
#include "base/utf8.h"
#include "data/heap_singleton.h"
#include "data/services/text_front.h"
#include "dialogue/keywords/keyword_exec.h"
#include "dialogue/keywords/save_keyword_pos.h"
#include "dialogue/text/message_text_utils.h"
#include "dialogue/text/speaker_name_registry.h"
#include "dialogue/text/styled_text_draw.h"
#include "draw2d/text/text_style.h"
#include "map/overlays/operation_counter.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <span>
#include <string_view>

namespace {

constexpr char kKeywordOpen[] = "$kwb";
constexpr char kKeywordClose[] = "$kwe";
constexpr char kValueOpen[] = "＜ｔｍ＞";
constexpr char kValueClose[] = "＜／ｔｍ＞";
// sizeof counts the terminator, hence the minus 1: "$kwb" gives 4 bytes, while the four full-width
// characters of the value opener give 4 * 3 = 12 in UTF-8.
constexpr int32_t kKeywordOpenBytes = sizeof(kKeywordOpen) - 1;
constexpr int32_t kKeywordCloseBytes = sizeof(kKeywordClose) - 1;
constexpr int32_t kValueOpenBytes = sizeof(kValueOpen) - 1;
constexpr int32_t kValueCloseBytes = sizeof(kValueClose) - 1;
// The fewest bytes a value macro's name has.
constexpr int32_t kMinValueNameBytes = 2;

// A text of this many line feeds or more has no lines.
constexpr int32_t kMaxLineFeeds = 255;
// DrawTextLines copies each line into a buffer of this size.
constexpr std::size_t kPlainLineBytes = 512;
// Room for eight digits of three UTF-8 bytes each and the terminator: 8 * 3 + 1 = 25.
constexpr std::size_t kFullWidthDigitBytes = 25;

// The lead bytes of the three speech brackets "「", "（" and "【" that open a speech.
constexpr std::array<std::array<unsigned char, 2>, 2> kBracketLeads = {{{0xE3, 0x80}, {0xEF, 0xBC}}};

// The values a value macro may name, tried in this order; the macro's text must begin with the name.
struct ValueMacro {
    // The match starts at the macro's first byte, so "被撃墜数" is not taken for "撃墜数", although it
    // contains it.
    std::string_view name;
    uint32_t (*value)();
};
// A negative gain counts as 0; cast unchanged, it would become a huge unsigned number.
uint32_t MoneyEarnedTotal() { return static_cast<uint32_t>(std::max(GetGameProgress().stageMoneyGain, 0)); }
// The operation's kill counter, which battle results raise by the kills each crew pilot gained.
uint32_t ShootDownTotal() { return GetOperationCounter(); }
uint32_t NoValue() { return 0; }
constexpr std::array<ValueMacro, 5> kValueMacros = {{
    {"獲得資金", &MoneyEarnedTotal},
    {"獲得ブルーストーン", &NoValue},
    {"撃墜数", &ShootDownTotal},
    {"被撃墜数", &NoValue},
    {"特定イベント時の与ダメージ", &NoValue},
}};

bool StartsWith(const char* p, int32_t length, const char* prefix, int32_t prefixLength) {
    return length >= prefixLength && std::memcmp(p, prefix, static_cast<std::size_t>(prefixLength)) == 0;
}

// The characters of a byte range, or half its bytes when they do not count as characters.
int32_t SegmentCharacters(const char* p, int32_t length) {
    int32_t count = 0;
    if (Utf8CharCount(p, p + length, count)) return count;
    return length / 2;
}

}  // namespace

namespace MtA {

String* String::Instance() { return HeapSingleton<String>::Get(); }

void String::DestroyInstance() { HeapSingleton<String>::Destroy(); }

void String::DrawText(const char* text, const MessageTextStyle& body, const MessageTextStyle& keyword,
                      int16_t brightness, const MessageTextStyle& name) {
    if (text == nullptr || text[0] == '\0') return;
    // The text is borrowed for this call alone: the pointer is dropped after the layout, so no
    // later use can reach a freed text.
    text_ = text;
    body_ = body;
    value_ = body;
    keyword_ = keyword;
    name_ = name;
    brightness_ = brightness;
    LayoutLines();
    text_ = nullptr;
}

void String::LayoutLines() {
    const int32_t lines = CountTextLines(text_);
    if (lines < 1) return;
    const int32_t height = body_.BoxHeight();
    const int32_t pitch = body_.Pitch1();
    if (height <= 0 || pitch <= 0) return;
    // A box 200 high with pitch 60 holds 3 rows; the remainder of 20 holds none, so a fourth line
    // is not drawn.
    const int32_t rows = height / pitch;
    if (rows <= 0) return;
    nameLine_ = SecondLineOpensBracket(text_);
    int32_t row = 0;
    for (int32_t i = 0, considered = std::min(lines, rows); i < considered; ++i) {
        int32_t offset = 0, length = 0;
        // An empty line takes no row: for "A", "" and "B", B is drawn on row 1. It still counts
        // against the limit above, which is in lines of the text.
        if (!GetTextLine(text_, i, offset, length)) continue;
        if (length <= kLineBytes) {
            std::memcpy(line_.data(), text_ + offset, static_cast<std::size_t>(length));
            line_[static_cast<std::size_t>(length)] = '\0';
            advance_ = 0;
            characters_ = 0;
            const char* p = line_.data();
            Segment segment;
            // Each accepted segment covers at least one byte, so p moves on until the terminator.
            // An opener without its closer makes the scan false and drops the rest of the line.
            for (int32_t drawn = 0; drawn < kMaxSegmentsPerLine && *p != '\0' && ScanSegment(p, i, segment); ++drawn) {
                characters_ += DrawSegment(p, segment, row);
                p += segment.length;
            }
        }
        ++row;
    }
}

bool String::ScanSegment(const char* p, int32_t line, Segment& out) const {
    const auto rest = static_cast<int32_t>(std::strlen(p));
    // The name line is one segment to its end, so markup in it is drawn as it stands.
    if (line == 0 && nameLine_) {
        out = {SegmentKind::kName, rest};
        return true;
    }
    const int32_t keyword = FindSubstring(p, kKeywordOpen);
    const int32_t value = FindSubstring(p, kValueOpen);
    if (keyword == -1 && value == -1) {
        out = {SegmentKind::kPlain, rest};
        return true;
    }
    if (keyword == 0) {
        const int32_t close = FindSubstring(p + kKeywordOpenBytes, kKeywordClose);
        if (close == -1) return false;
        out = {SegmentKind::kKeyword, kKeywordOpenBytes + close + kKeywordCloseBytes};
        return true;
    }
    if (value == 0) {
        const int32_t close = FindSubstring(p + kValueOpenBytes, kValueClose);
        if (close == -1) return false;
        out = {SegmentKind::kValue, kValueOpenBytes + close + kValueCloseBytes};
        return true;
    }
    // Plain text runs up to the nearer marker: "ab$kwbX$kwe" gives a plain segment of 2 bytes, and
    // the next scan starts on the marker and covers 4 + 1 + 4 = 9.
    const int32_t nearer = keyword == -1 ? value : value == -1 ? keyword : std::min(keyword, value);
    out = {SegmentKind::kPlain, nearer};
    return true;
}

int32_t String::SegmentX(const MessageTextStyle& style) const {
    // Once something with a width was drawn, its measured pixels place the segment; before that
    // the character count does: 3 characters at spacing 30 with x 100 give 190. At the line's
    // start both are 0, which leaves x.
    if (advance_ != 0) return style.x + advance_;
    return style.x + characters_ * style.Spacing1();
}

int32_t String::DrawSegment(const char* p, const Segment& segment, int32_t row) {
    switch (segment.kind) {
    case SegmentKind::kPlain: {
        DrawSegmentText(p, segment.length, body_, SegmentX(body_), body_.y + row * body_.Pitch1());
        return SegmentCharacters(p, segment.length);
    }
    case SegmentKind::kName: {
        const int32_t x = SegmentX(name_);
        const int32_t y = name_.y + row * name_.Pitch1();
        DrawSegmentText(p, segment.length, name_, x, y);
        const std::array<float, 4>& size = MtGetRememberedTextValues();
        // segment_ still holds the terminated name that DrawSegmentText copied there.
        RegisterDrawnSpeakerName(segment_.data(), static_cast<float>(x), static_cast<float>(y - 1), size[0], size[1],
                                 size[2], size[1] + 1.0f);
        return SegmentCharacters(p, segment.length);
    }
    case SegmentKind::kKeyword: {
        const char* word = p + kKeywordOpenBytes;
        const int32_t wordLength = segment.length - kKeywordOpenBytes - kKeywordCloseBytes;
        if (wordLength < 0) return 0;
        // x is taken before drawing, because DrawSegmentText raises advance_ and SegmentX would
        // then give the end of the word, not its start.
        const int32_t x = SegmentX(keyword_);
        const int32_t y = keyword_.y + row * keyword_.Pitch1();
        DrawSegmentText(word, wordLength, keyword_, x, y);
        rask::mt::KeywordExec::Instance()->PushKeywordPosition({0, x});
        CSaveKeywordPos::Instance()->Add(segment_.data(), keyword_, x, y);
        return SegmentCharacters(word, wordLength);
    }
    case SegmentKind::kValue: {
        const char* inner = p + kValueOpenBytes;
        const int32_t innerLength = segment.length - kValueOpenBytes - kValueCloseBytes;
        if (innerLength < kMinValueNameBytes) return 0;
        const auto macro = std::find_if(kValueMacros.begin(), kValueMacros.end(), [&](const ValueMacro& m) {
            return StartsWith(inner, innerLength, m.name.data(), static_cast<int32_t>(m.name.size()));
        });
        uint32_t packed = 0;
        // An unknown name or a value that does not pack draws nothing; LayoutLines still steps
        // over the macro, so the following text closes up.
        if (macro == kValueMacros.end() || !ToPackedDecimal(macro->value(), packed)) return 0;
        std::array<char, kFullWidthDigitBytes> digits{};
        const int32_t digitBytes = ToFullWidthDigits(packed, digits.data());
        DrawSegmentText(digits.data(), digitBytes, value_, SegmentX(value_), value_.y + row * value_.Pitch1());
        return SegmentCharacters(digits.data(), digitBytes);
    }
    }
    return 0;
}

bool String::DrawSegmentText(const char* p, int32_t length, const MessageTextStyle& style, int32_t x, int32_t y) {
    if (length < 0 || length > kLineBytes) return false;
    // p may point into the middle of a longer line, so the segment needs its own terminated copy
    // for the drawing calls.
    std::memcpy(segment_.data(), p, static_cast<std::size_t>(length));
    segment_[static_cast<std::size_t>(length)] = '\0';
    if ((style.flags & MessageTextStyle::kShadowMode) != 0) {
        const std::array<int8_t, 8>& s = style.sizes;
        auto bit = [&](int n) { return static_cast<uint8_t>((style.flags >> n) & 1u); };
        MtSetTextShadow(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], bit(1), bit(2), bit(3), bit(4), bit(5));
    } else {
        MtClearTextShadow();
        MtSetTextSize(static_cast<float>(style.glyphWidth), static_cast<float>(style.glyphHeight),
                      static_cast<float>(style.charSpacing), static_cast<float>(style.lineSpacing));
    }
    MtStoreTextPosition(static_cast<float>(x), static_cast<float>(y));
    MtDrawStyledText(segment_.data(), style);
    advance_ += MeasureTextWidth(segment_.data());
    return true;
}

}  // namespace MtA

int32_t CountTextLines(const char* text) {
    if (text == nullptr || text[0] == '\0') return 0;
    int32_t lineFeeds = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n' && ++lineFeeds >= kMaxLineFeeds) return 0;
    }
    return lineFeeds + 1;
}

bool GetTextLine(const char* text, int32_t n, int32_t& offset, int32_t& length) {
    offset = length = 0;
    if (text == nullptr || n < 0) return false;
    const char* start = text;
    for (int32_t line = 0; line < n; ++line) {
        const char* feed = std::strchr(start, '\n');
        if (feed == nullptr) return false;
        start = feed + 1;
    }
    const char* end = std::strchr(start, '\n');
    const std::size_t bytes = end != nullptr ? static_cast<std::size_t>(end - start) : std::strlen(start);
    if (bytes == 0 || bytes > INT32_MAX) return false;
    offset = static_cast<int32_t>(start - text);
    length = static_cast<int32_t>(bytes);
    return true;
}

bool SecondLineOpensBracket(const char* text) {
    if (text == nullptr) return false;
    const char* feed = std::strchr(text, '\n');
    if (feed == nullptr) return false;
    const auto* line = reinterpret_cast<const unsigned char*>(feed + 1);
    return std::any_of(kBracketLeads.begin(), kBracketLeads.end(), [&](const std::array<unsigned char, 2>& lead) {
        // The first comparison fails on the terminator of an empty last line, so the byte past it
        // is not read.
        return line[0] == lead[0] && line[1] == lead[1];
    });
}

bool DrawTextLines(const char* text, int32_t first, int32_t last, float x, float y, float step) {
    const MessageTextStyle* style = GetCommentaryTextStyle();
    // The colour state is set before the arguments are checked, so it changes even when the answer
    // is false.
    MtSetTextColorIndex(style->paletteIndex);
    MtSetTextColor(style->colour);
    if (text == nullptr || text[0] == '\0' || first < 0 || last < 0 || last < first) return false;
    // The buffer is shared by all calls, so two threads must not draw lines at once.
    static std::array<char, kPlainLineBytes> line{};
    for (int32_t n = first, k = 0; n <= last; ++n, ++k) {
        int32_t offset = 0, length = 0;
        if (!GetTextLine(text, n, offset, length)) break;
        // The span bounds the copy: a line of 5 bytes gets 6 with the terminator and so stops
        // before the line feed, one of 600 gets 512.
        const std::size_t size = std::min(line.size(), static_cast<std::size_t>(length) + 1);
        utf8::CopyUtf8Range(std::span(line.data(), size), text + offset, 0, INT32_MAX);
        MtDrawTextAt(line.data(), x, y + static_cast<float>(k) * step);
    }
    return true;
}

int32_t FindSubstring(const char* text, const char* pattern) {
    if (text == nullptr || pattern == nullptr) return -1;
    const char* found = std::strstr(text, pattern);
    // The offset is in bytes, which lets callers add it to the text pointer.
    return found != nullptr ? static_cast<int32_t>(found - text) : -1;
}
