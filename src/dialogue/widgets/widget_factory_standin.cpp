// Stand-in: the widgets keep their corners and colours, and a draw records the rectangle and colour it would draw
// (control widget_factory_standin.h) instead of drawing.
#include "dialogue/widgets/widget_factory.h"

#include "dialogue/widgets/widget_factory_standin.h"

namespace vela::mt {
namespace {

WidgetFactory* g_widgetFactory = nullptr;
// The latest rectangle drawn by any widget. Its count rises from draw to draw until
// ResetWidgetDraws puts an empty record here.
standin::WidgetDraw g_lastDraw;

bool ValidCorner(int corner) { return corner == 0 || corner == 1; }

}  // namespace

bool Widget::SetAlpha(int corner, int32_t alpha) {
    if (!ValidCorner(corner)) return false;
    uint32_t& colour = corners_[corner].colour;
    // Replaces the top byte and keeps the lower 24 bits. Only the low eight bits of alpha count,
    // so 256 becomes 0 and -1 becomes 255; alpha 64 turns 0x801AD5F3 into 0x401AD5F3.
    colour = (colour & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha & 0xFF) << 24);
    return true;
}

bool Widget::SetColour(int corner, uint32_t colour) {
    if (!ValidCorner(corner)) return false;
    corners_[corner].colour = colour;
    return true;
}

bool Widget::SetCorner(int corner, WidgetPoint position) {
    if (!ValidCorner(corner)) return false;
    corners_[corner].position = position;
    return true;
}

void Widget::DrawRect(float x0, float y0, float x1, float y1) {
    corners_[0].position.x = x0;
    corners_[0].position.y = y0;
    corners_[1].position.x = x1;
    corners_[1].position.y = y1;
    // The old count is read before the new record replaces it. Only corner 0's colour is noted,
    // and the widget pointer does not keep the widget alive.
    g_lastDraw = {this, corners_[0].colour, x0, y0, x1, y1, g_lastDraw.count + 1};
}

WidgetFactory* WidgetFactory::Instance() {
    if (g_widgetFactory == nullptr) g_widgetFactory = new WidgetFactory();
    return g_widgetFactory;
}

void WidgetFactory::DestroyInstance() {
    // Deleting null does nothing, so a repeated call is harmless. Clearing the pointer lets the
    // next Instance build a new factory; widgets handed out earlier are gone.
    delete g_widgetFactory;
    g_widgetFactory = nullptr;
}

WidgetFactory::~WidgetFactory() {
    for (Widget* widget : slots_) delete widget;
}

Widget* WidgetFactory::GetNameHighlightWidget() {
    constexpr int kSlot = 7;
    // The defaults are set only on the first request. Later callers get the same widget with
    // whatever corners and colours were last set on it.
    if (slots_[kSlot] == nullptr) {
        auto* widget = new Widget();
        widget->SetCorner(0, {102.0f, 212.0f, 65535.0f});
        widget->SetColour(0, 0x801AD5F3u);
        widget->SetCorner(1, {464.0f, 230.0f, 65535.0f});
        widget->SetColour(1, 0x801AD5F3u);
        slots_[kSlot] = widget;
    }
    return slots_[kSlot];
}

}  // namespace vela::mt

namespace standin {

const WidgetDraw& LastWidgetDraw() { return vela::mt::g_lastDraw; }
void ResetWidgetDraws() { vela::mt::g_lastDraw = {}; }

}  // namespace standin
