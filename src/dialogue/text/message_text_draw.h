// One piece of message text drawn at a position with a palette font.
#pragma once
#include <cstdint>

// With both the enabled flag and a text: stores (x, y) as the text position, selects palette entry `font` and
// draws the text there in front. The attribute has no effect.
void DrawMessageTextAt(bool enabled, const char* text, float x, float y, int32_t attribute, int32_t font);
