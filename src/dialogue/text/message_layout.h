// The message text engine's layout: a UTF-8 message text split into lines (at line feeds) and each line into
// segments by its markup, each segment drawn with the style of its kind.
//
//   first line, when line 1 opens with a speech bracket   the speaker's name, in the name style
//   "$kwb" word "$kwe"                                     a keyword: the word, in the keyword style
//   "＜ｔｍ＞" name "＜／ｔｍ＞"                                 a value macro: the named value in full-width digits
//   anything else                                          plain text, in the body style
//
// Lines and segments are copied into fixed buffers: laying a text out allocates nothing.
#pragma once
#include "dialogue/text/message_text_style.h"

#include <array>
#include <cstdint>

template <class T>
class HeapSingleton;

namespace MtA {

class String {
public:
    // The longest line that is drawn; a longer one keeps its row empty.
    static constexpr int32_t kLineBytes = 1024;
    static constexpr int32_t kMaxSegmentsPerLine = 256;

    // Created on first use.
    static String* Instance();
    static void DestroyInstance();
    virtual ~String() = default;

    // Lays the text out: the body style draws plain text (and values), the keyword style keywords, the name style
    // the speaker-name line. Nothing for a null or empty text, a box lower than one pitch, or no line.
    void DrawText(const char* text, const MessageTextStyle& body, const MessageTextStyle& keyword, int16_t brightness,
                  const MessageTextStyle& name);

private:
    friend class HeapSingleton<String>;
    String() = default;

    enum class SegmentKind { kPlain, kName, kKeyword, kValue };
    struct Segment {
        SegmentKind kind = SegmentKind::kPlain;
        int32_t length = 0;  // bytes of the line it covers
    };

    void LayoutLines();
    // The segment at `p` of line `line` of the copied line; false when there is none.
    bool ScanSegment(const char* p, int32_t line, Segment& out) const;
    // Draws the segment and returns its character count.
    int32_t DrawSegment(const char* p, const Segment& segment, int32_t row);
    // Draws the first `length` bytes of `p` with `style` at the layout position; returns whether it was drawn.
    bool DrawSegmentText(const char* p, int32_t length, const MessageTextStyle& style, int32_t x, int32_t y);
    int32_t SegmentX(const MessageTextStyle& style) const;

    const char* text_ = nullptr;
    MessageTextStyle body_{};
    MessageTextStyle name_{};
    MessageTextStyle keyword_{};
    MessageTextStyle value_{};
    int16_t brightness_ = -1;
    bool nameLine_ = false;
    // The pixels drawn on the current line so far, and its characters.
    int32_t advance_ = 0;
    int32_t characters_ = 0;
    std::array<char, kLineBytes + 1> line_{};
    std::array<char, kLineBytes + 1> segment_{};
};

}  // namespace MtA

// 0 for a null or empty text and for a text of 255 or more line feeds; else the line feeds plus 1 (a trailing line
// feed ends one more, empty line).
int32_t CountTextLines(const char* text);
// Start offset and byte length of line n (without its line feed); false when the line is missing or empty.
bool GetTextLine(const char* text, int32_t n, int32_t& offset, int32_t& length);
// Whether line 1 opens with a speech bracket. Only the first two bytes are compared, with those of "「", "（" and
// "【" (E3 80 and EF BC), as the back log also tests it: any character of U+3000..U+303F or U+FF00..U+FF3F counts.
bool SecondLineOpensBracket(const char* text);
// Draws lines first..last of the text without markup, line k at (x, y + k * step), with the palette index and
// colour of the keyword commentary style; stops at the end of the text or at an empty line. A line longer than
// 511 bytes is cut after its last whole character within them. False for a null or empty text, a negative line
// number or last < first.
bool DrawTextLines(const char* text, int32_t first, int32_t last, float x, float y, float step);
// Offset of the pattern's first occurrence in the text, -1 when it is absent or the text is shorter.
int32_t FindSubstring(const char* text, const char* pattern);
