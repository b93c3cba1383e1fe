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
