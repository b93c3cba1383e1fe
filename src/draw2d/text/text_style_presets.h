// Text style presets and a rectangle drawn in a fixed base resolution, for screens that set the 2D text state in one
// call.
#pragma once
#include <cstdint>

// An untextured rectangle given in units of a base resolution (a base that is not positive means 1280 x 720).
void DrawRectScaled(int32_t x, int32_t y, int32_t width, int32_t height, float depth, const uint32_t* color,
                    float baseWidth, float baseHeight);

// Textured mode, ResetTextStyle, colour operation 1, every text and number size = size, the palette colour.
void ResetTextStyleWithSize(int glyphSize, int styleEntry);
void ResetTextStyleWithSizes(float width, float height, int styleEntry);
// The alpha byte of the base text colour.
void SetTextAlpha(uint8_t alpha);
void SetTextCharSpacing(int32_t value);
void SetTextLineSpacing(int32_t value);
