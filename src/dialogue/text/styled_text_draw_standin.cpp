// Stand-in of the encyclopedia layer's message-text draws: each forwards to the data layer's text front in one
// call, so that the message text is drawn before the encyclopedia layer lands.
#include "dialogue/text/styled_text_draw.h"

#include "data/services/text_front.h"

namespace {
float g_storedX = 0;
float g_storedY = 0;
}  // namespace

void MtStoreTextPosition(float x, float y, int32_t) {
    g_storedX = x;
    g_storedY = y;
}

void MtDrawStyledText(const char* text, const MessageTextStyle& style) {
    if (text == nullptr) return;
    MtSetTextPosition(g_storedX, g_storedY);
    MtSetTextColorIndex(style.paletteIndex);
    MtSetTextColor(style.colour);
    MtDrawText(text, 0.0f);
}

void MtDrawTextAt(const char* text, float x, float y) {
    MtSetTextPosition(x, y);
    MtDrawText(text, 0.0f);
}
