/*
 * Forwards text calls to the 2D text style and adds the state kept here: a draw position and four
 * remembered values. A caller sets position and style first and then draws, because the draw calls
 * read the stored position at that moment. Resetting the style or clearing the shadow leaves both
 * position and remembered values as they were.
 */
#include "data/services/text_front.h"

#include "draw2d/text/text_style.h"

namespace {

struct TextFront {
    float x = 0;
    float y = 0;
    // Size and shadow share these slots, so a reader gets whichever was set last: size (20, 24, 1,
    // 0) followed by shadow (1, 1, 2, 2) reads back 1, 1, 2, 2.
    std::array<float, 4> remembered{12, 12, 12, 12};
};

TextFront& Front() {
    static TextFront front;
    return front;
}

constexpr int32_t kAlignLeft = 0;

}  // namespace

void MtSetTextPosition(float x, float y) {
    Front().x = x;
    Front().y = y;
}

void MtDrawText(const char* text, float depth) { DrawTextWithFlags(text, Front().x, Front().y, depth, kAlignLeft); }

void DrawTextAtCurrentPosition(const char* text, int32_t alignment) {
    DrawTextWithFlags(text, Front().x, Front().y, 0.0f, alignment);
}

void MtDrawTextEx(const char* text, float depth, int32_t) { MtDrawText(text, depth); }

void MtSetTextColor(uint32_t color) { SetTextColor(color); }
uint32_t MtSetTextColorIndex(int16_t index) { return SetTextColorIndex(index); }
void MtResetTextStyle() { ResetTextStyle(); }
void MtClearTextShadow() { ClearTextShadow(); }

void MtSetTextSize(float width, float height, float spacingX, float spacingY) {
    SetTextSize(width, height, spacingX, spacingY);
    Front().remembered = {width, height, spacingX, spacingY};
}

void MtSetTextShadow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float x3, float y3, float x4, float y4,
                     uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4) {
    const std::array<float, 4> first{static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                                     static_cast<float>(y2)};
    SetTextShadow(first[0], first[1], first[2], first[3], x3, y3, x4, y4, b0, b1, b2, b3, b4);
    Front().remembered = first;
}

const std::array<float, 4>& MtGetRememberedTextValues() { return Front().remembered; }
