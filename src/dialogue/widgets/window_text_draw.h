// What the message layer's windows draw their text with.
#pragma once
#include <cstdint>

namespace vela::mt {
struct PersonDrawContext;
}

// One line (or a whole text) of a window at (x, y) in virtual-screen pixels, in the palette colour of the text
// colour index; nothing without a context or a text. The attribute has no effect.
void DrawWindowText(const vela::mt::PersonDrawContext* context, const char* text, int32_t x, int32_t y,
                    int32_t attribute, int32_t colourIndex);
// The message text metrics: glyph width and height, character and line spacing (the scroll window's are 22, 12,
// 25, 15), kept as the text front's remembered values.
void SetMessageTextMetrics(int32_t a, int32_t b, int32_t c, int32_t d);
