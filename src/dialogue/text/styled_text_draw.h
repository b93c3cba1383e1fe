// The encyclopedia layer's message-text draws, as the message layer calls them (declared here because the
// encyclopedia sits above this folder; defined in encyclopedia/links/message_layer_calls.cpp as its keyword text
// draws): a position stored for the next styled draw, a styled draw, and a draw at a position.
#pragma once
#include "dialogue/text/message_text_style.h"

#include <cstdint>

// Stores (x, y) for the next MtDrawStyledText, as whole pixels; the extra value is the alignment of the draws.
void MtStoreTextPosition(float x, float y, int32_t extra = 0);
// At the stored position, with the style's palette index and base colour and the current text size; nothing for a
// null text.
void MtDrawStyledText(const char* text, const MessageTextStyle& style);
// The text at (x, y) with the current text settings.
void MtDrawTextAt(const char* text, float x, float y);
