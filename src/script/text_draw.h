// Text drawing on the 1280 x 720 layout, scaled to the current virtual screen.
#pragma once
#include <cstdint>

void DrawTextAt720p(const char* text, float x, float y, float scale, uint32_t color, int flags);
