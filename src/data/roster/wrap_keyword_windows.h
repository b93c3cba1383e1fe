// The roster wrapper's keyword-window services, through which the dialogue layer reaches the layouts of the
// commentary windows: layouts 0 robot page, 1 character page, 2 keyword window, 3 works window.
#pragma once
#include <cstdint>

namespace vela::mt {

// One entry request of a keyword window: the index list of `kind` with its title, marker byte, item count, the item
// under the cursor and the item texts.
struct KeywordRequest {
    int32_t kind = 0;
    const char* title = nullptr;
    uint8_t marker = 0;
    int32_t count = 0;
    int32_t current = 0;
    const char* (*itemName)(int32_t index) = nullptr;
};

// A page request of the keyword window (eight 64-bit words): the layout kind 0..3 and the values the layout
// draws with. The robot page takes all five texts (T0, T1, T2, T4, T5), both bytes and no value; the character
// page texts T0, T1, the third text and T3, the value and byte A; the keyword and works windows text 0 and byte A.
struct KeywordPageRequest {
    int32_t kind = 0;
    int32_t value = 0;
    const char* texts[5] = {};
    uint8_t scrollUp = 0;
    uint8_t scrollDown = 0;
    uint8_t byteA = 0;
    uint8_t byteB = 0;
};
static_assert(sizeof(KeywordPageRequest) <= 8 * sizeof(uint64_t));

// Draws the page layout of the request's kind with its values; other kinds draw nothing.
void DrawKeywordWindowRequest(const KeywordPageRequest& request);
// Applies the text style of layout `kind` (0..3); it draws nothing. Other kinds do nothing.
void DrawKeywordWindowByKind(int32_t kind);
// The text anchor of layout `kind` (0..3) in pixels and its line step (the line spacing of the anchor's text
// record). Other kinds, and a layout whose part is missing, leave the outputs untouched.
void GetKeywordWindowAnchorByKind(int32_t& x, int32_t& y, int32_t& step, int32_t kind);
// Draws the request's index list; the last flag says whether it is the keyword list (kind 2).
void DrawKeywordWindowEntry(const KeywordRequest& request);
// The four layout values of the window (position and size of the character page's framed area, 16 bits each);
// false, and the outputs untouched, when the layout part is missing.
bool GetKeywordWindowMetrics(int16_t& x, int16_t& y, int16_t& width, int16_t& height);
void CopyKeywordRequest(KeywordRequest& destination, const KeywordRequest& source);

}  // namespace vela::mt
