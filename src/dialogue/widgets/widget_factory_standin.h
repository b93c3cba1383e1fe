// Test controls of the widget stand-in.
#pragma once
#include <cstdint>

namespace vela::mt {
class Widget;
}

namespace standin {

struct WidgetDraw {
    const vela::mt::Widget* widget = nullptr;
    uint32_t colour = 0;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    int count = 0;  // draws since the last reset
};

const WidgetDraw& LastWidgetDraw();
void ResetWidgetDraws();

}  // namespace standin
