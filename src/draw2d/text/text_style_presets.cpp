/*
 * Draws a rectangle scaled from a base resolution to the virtual screen, and writes several text
 * settings in one go. The settings go into the shared text state, so they show at the next draw or
 * measurement that copies that state.
 */
#include "draw2d/text/text_style_presets.h"

#include "draw2d/renderer2d.h"
#include "draw2d/text/text_style.h"
#include "draw2d/pixel_cast.h"

void DrawRectScaled(int32_t x, int32_t y, int32_t width, int32_t height, float depth, const uint32_t* color,
                    float baseWidth, float baseHeight) {
    // The negated tests also catch NaN, and one bad value replaces both. On a 1920 x 1080 screen
    // the default base scales by 1.5, so x 100 becomes 150.
    if (!(baseWidth > 0) || !(baseHeight > 0)) {
        baseWidth = 1280;
        baseHeight = 720;
    }
    float screenW = 0;
    float screenH = 0;
    GetVirtualScreenSize(screenW, screenH);
    const float sx = screenW / baseWidth;
    const float sy = screenH / baseHeight;
    Quad2D* quad = GetPrimitiveBuffer(4);
    if (quad == nullptr) return;
    SetQuadRect(quad, WholePixel(static_cast<float>(x) * sx), WholePixel(static_cast<float>(y) * sy),
                WholePixel(static_cast<float>(width) * sx), WholePixel(static_cast<float>(height) * sy), depth);
    const uint32_t c = color != nullptr ? *color : 0xFFFFFFFFu;
    for (Vertex2D& v : quad->vertices) v.color = c;
    SetDrawUntextured();
    SetColorOperation2D(1);
    SetScreenFitMode(3);
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
    // Textured mode is put back, but colour operation 1 and fit mode 3 stay set.
    SetDrawTextured();
}

void ResetTextStyleWithSizes(float width, float height, int styleEntry) {
    SetDrawTextured();
    // Must come before the setters below, since it overwrites the sizes and colour they write.
    ResetTextStyle();
    SetTextColorOperation(1);
    SetTextSize(width, height, width, height);
    SetNumberTextSize(width, height, width);
    SetTextColorIndex(static_cast<int16_t>(styleEntry));
    SelectTextColorIndex(static_cast<int16_t>(styleEntry));
}

void ResetTextStyleWithSize(int glyphSize, int styleEntry) {
    const auto size = static_cast<float>(glyphSize);
    ResetTextStyleWithSizes(size, size, styleEntry);
}

void SetTextAlpha(uint8_t alpha) {
    TextStyleState& s = GetTextStyleState();
    s.baseColor = (s.baseColor & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
}

void SetTextCharSpacing(int32_t value) { GetTextStyleState().textCharSpacing = static_cast<float>(value); }
void SetTextLineSpacing(int32_t value) { GetTextStyleState().textLineSpacing = static_cast<float>(value); }
