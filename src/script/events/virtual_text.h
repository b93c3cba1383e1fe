// Text placed on the 1280 x 720 base screen, drawn on whichever 2D virtual screen is selected: the position and the
// current text style's glyph sizes are scaled by the virtual screen's size over the base size for the one draw.
#pragma once
#include <cstdint>

inline constexpr float kVirtualTextBaseWidth = 1280.0f;
inline constexpr float kVirtualTextBaseHeight = 720.0f;

// Draws the text with the current text style at (x, y) of the base screen; alignment 0 left, 1 centred on x, 2
// right-aligned to x. The colour value is not used (the text style's colour draws); the depth is the draw depth.
// The text style is the same afterwards.
void DrawVirtualText(const char* text, float x, float y, float depth, uint32_t color, int alignment);
// The same, always centred on x whatever the alignment argument says.
void DrawVirtualTextCentered(const char* text, float x, float y, float depth, uint32_t color, int alignment);
