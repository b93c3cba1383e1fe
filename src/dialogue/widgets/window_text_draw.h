// What the message layer's windows draw their text with.
#pragma once
#include <cstdint>

namespace vela::mt {
struct PersonDrawContext;
}

// One line (or a whole text) of a window at (x, y) with the window's text attribute and text colour index.
void DrawWindowText(const vela::mt::PersonDrawContext* context, const char* text, int32_t x, int32_t y,
                    int32_t attribute, int32_t colourIndex);
// The message text draw metrics (the scroll window's are 22, 12, 25, 15).
void SetMessageTextMetrics(int32_t a, int32_t b, int32_t c, int32_t d);
