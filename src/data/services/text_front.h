// The data layer's text front for the story layer: a stored draw position over the 2D text style, and the four
// size values the story layer reads back.
#pragma once
#include <array>
#include <cstdint>

// The position MtDrawText draws at ((0, 0) at start).
void MtSetTextPosition(float x, float y);
// Draws the text left-aligned at the stored position with the depth.
void MtDrawText(const char* text, float depth);
// Draws the text at the stored position with the alignment, in front (depth 0).
void DrawTextAtCurrentPosition(const char* text, int32_t alignment);
// The same as MtDrawText; the last argument is not used.
void MtDrawTextEx(const char* text, float depth, int32_t unused);

void MtSetTextColor(uint32_t color);
// The palette colour of the index.
uint32_t MtSetTextColorIndex(int16_t index);
void MtResetTextStyle();
void MtClearTextShadow();
// Sets the text size and remembers the four values.
void MtSetTextSize(float width, float height, float spacingX, float spacingY);
// Sets the shadow (the first four values given as small integers) and remembers those four in the same slots.
void MtSetTextShadow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float x3, float y3, float x4, float y4,
                     uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4);
// The four remembered values (12 each at start).
const std::array<float, 4>& MtGetRememberedTextValues();
