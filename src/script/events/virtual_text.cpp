#include "script/events/virtual_text.h"

#include "draw2d/renderer2d.h"
#include "draw2d/text/text_style.h"

#include <cstddef>

namespace {

// Saves the text-draw state, scales its widths by the virtual width over 1280 and its heights by the virtual height
// over 720, draws at the scaled position and puts the saved state back.
void DrawScaledToVirtualScreen(const char* text, float x, float y, float depth, int alignment, bool centred) {
    TextStyleState& state = GetTextStyleState();
    const TextStyleState saved = state;
    float width = 0;
    float height = 0;
    GetVirtualScreenSize(width, height);
    const float sx = width / kVirtualTextBaseWidth;
    const float sy = height / kVirtualTextBaseHeight;
    // The seven glyph size values alternate width, height, width, ...; the ruby values come in width/height pairs.
    state.textWidth *= sx;
    state.textHeight *= sy;
    state.textCharSpacing *= sx;
    state.textLineSpacing *= sy;
    state.numberWidth *= sx;
    state.numberHeight *= sy;
    state.numberCharSpacing *= sx;
    for (std::size_t i = 0; i < state.extraSizes.size(); ++i) state.extraSizes[i] *= (i % 2 == 0) ? sx : sy;
    if (centred) {
        DrawTextCentered(text, x * sx, y * sy, depth, alignment);
    } else {
        DrawTextAligned(text, x * sx, y * sy, depth, alignment);
    }
    state = saved;
}

}  // namespace

void DrawVirtualText(const char* text, float x, float y, float depth, uint32_t, int alignment) {
    DrawScaledToVirtualScreen(text, x, y, depth, alignment, false);
}

void DrawVirtualTextCentered(const char* text, float x, float y, float depth, uint32_t, int alignment) {
    DrawScaledToVirtualScreen(text, x, y, depth, alignment, true);
}
