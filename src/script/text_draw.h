// Text drawing on the 1280 x 720 layout, scaled to the current virtual screen.
#pragma once
#include <cstdint>

void DrawTextAt720p(const char* text, float x, float y, float scale, uint32_t color, int flags);
// Draws the text with the current text style centred at (x, y) of the 1280 x 720 base screen (the alignment
// argument is ignored).
void DrawVirtualTextCentered(const char* text, float x, float y, float depth, uint32_t color, int alignment);
