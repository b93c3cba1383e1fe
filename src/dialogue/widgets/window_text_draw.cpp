// The windows' text is message text: drawn at the window's position through the text front, in the palette colour
// of the window's text colour index.
#include "dialogue/widgets/window_text_draw.h"

#include "data/services/text_front.h"
#include "dialogue/text/message_text_draw.h"

void DrawWindowText(const vela::mt::PersonDrawContext* context, const char* text, int32_t x, int32_t y,
                    int32_t attribute, int32_t colourIndex) {
    DrawMessageTextAt(context != nullptr, text, static_cast<float>(x), static_cast<float>(y), attribute, colourIndex);
}

void SetMessageTextMetrics(int32_t a, int32_t b, int32_t c, int32_t d) {
    MtSetTextSize(static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), static_cast<float>(d));
}
