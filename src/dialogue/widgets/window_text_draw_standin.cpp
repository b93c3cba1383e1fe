// Stand-in of the window text draw and the message text metrics: both are noted, nothing is drawn.
#include "dialogue/widgets/window_text_draw.h"

#include <array>

#include "dialogue/widgets/window_text_draw_standin.h"

namespace {
std::vector<standin::WindowTextDraw> g_windowTextDraws;
std::array<int32_t, 4> g_messageTextMetrics{};
}  // namespace

void DrawWindowText(const vela::mt::PersonDrawContext*, const char* text, int32_t x, int32_t y, int32_t attribute,
                    int32_t colourIndex) {
    g_windowTextDraws.push_back({text != nullptr ? text : "", x, y, attribute, colourIndex});
}

void SetMessageTextMetrics(int32_t a, int32_t b, int32_t c, int32_t d) { g_messageTextMetrics = {a, b, c, d}; }

namespace standin {

const std::vector<WindowTextDraw>& WindowTextDraws() { return g_windowTextDraws; }

int32_t MessageTextMetric(int index) {
    return index >= 0 && index < 4 ? g_messageTextMetrics[static_cast<std::size_t>(index)] : 0;
}

void ResetWindowTextDraws() {
    g_windowTextDraws.clear();
    g_messageTextMetrics = {};
}

}  // namespace standin
