#include "dialogue/text/message_text_draw.h"

#include "data/services/text_front.h"

#include <limits>

void DrawMessageTextAt(bool enabled, const char* text, float x, float y, int32_t, int32_t font) {
    if (!enabled || text == nullptr) return;
    MtSetTextPosition(x, y);
    // A number that does not fit the palette index is no entry (the index -1 changes nothing).
    const bool fits = font >= std::numeric_limits<int16_t>::min() && font <= std::numeric_limits<int16_t>::max();
    MtSetTextColorIndex(static_cast<int16_t>(fits ? font : -1));
    MtDrawText(text, 0.0f);
}
