/*
 * Draws plain coloured rectangles and keeps the shared ones in numbered slots. A getter asks
 * Preset for its slot, which builds the widget from a constant preset when the slot is empty and
 * otherwise returns the existing one with whatever changes it has since received. Every draw goes
 * through Widget::Draw, which unpacks corner 0's colour and lets a colour function paint the four
 * vertices before the quad is submitted. The factory owns the widgets, so callers must not delete
 * them.
 */
#include "dialogue/widgets/widget_factory.h"

#include "data/heap_singleton.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/message_adapters.h"
#include "draw2d/renderer2d.h"

namespace vela::mt {
namespace {

// Draw reduces any depth of 1 or more to 1.0, so the presets are all drawn at that depth.
constexpr float kPresetDepth = 65535.0f;
// Red is the lowest byte: red 0x69, green 0x1C, blue 0xC8, with alpha 0xC0, about 0.75.
constexpr uint32_t kHighlightColour = 0xC0C81C69u;
constexpr WidgetPreset kChoiceHighlight{{102.0f, 25.0f, kPresetDepth}, {464.0f, 43.0f, kPresetDepth}, kHighlightColour};
constexpr WidgetPreset kKeywordHighlight{{102.0f, 212.0f, kPresetDepth}, {464.0f, 230.0f, kPresetDepth},
                                         kHighlightColour};
constexpr WidgetPreset kNameHighlight{{102.0f, 212.0f, kPresetDepth}, {464.0f, 230.0f, kPresetDepth}, 0x801AD5F3u};
constexpr WidgetPreset kFlash{{0.0f, 0.0f, kPresetDepth}, {1920.0f, 1080.0f, kPresetDepth}, 0x880F0F0Fu};

constexpr int kWidgetScreen = 4;  // 1920 x 1080
constexpr int kWidgetFit = 3;
constexpr float kGradientTop = 0.2f;
constexpr float kGradientBottom = 0.6f;


bool ValidCorner(int corner) { return corner == 0 || corner == 1; }

// The factor is a rounded 1/255, so the two ends are returned directly to be exactly 0 and 1.
float ChannelOf(uint32_t byte) {
    if (byte == 0) return 0.0f;
    if (byte == 255) return 1.0f;
    return static_cast<float>(byte) * 0.003921569f;
}

// Compares the whole word: up to 0x00FFFFFF the alpha byte is 0, and from 0xFF000000 on it is 255.
float AlphaOf(uint32_t colour) {
    if (colour <= 0x00FFFFFFu) return 0.0f;
    if (colour >= 0xFF000000u) return 1.0f;
    return static_cast<float>(colour >> 24) * 0.003921569f;
}

}  // namespace

bool Widget::SetAlpha(int corner, int32_t alpha) {
    if (!ValidCorner(corner)) return false;
    uint32_t& colour = corners_[corner].colour;
    // Only the low eight bits of the value count and it is not clamped: 256 gives 0 and -1 gives
    // 255.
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

// Corner 1 supplies only its x and y; its colour and depth are not read.
void Widget::Draw(ColourFunction colour) {
    const uint32_t word = corners_[0].colour;
    const float r = ChannelOf(word & 0xFFu);
    const float g = ChannelOf((word >> 8) & 0xFFu);
    const float b = ChannelOf((word >> 16) & 0xFFu);
    const float a = AlphaOf(word);
    const WidgetPoint& from = corners_[0].position;
    const WidgetPoint& to = corners_[1].position;
    // Yields just three depths: anything strictly between -1 and 1 becomes 0, so 0.5 is drawn at
    // 0.
    const float depth = from.z >= 1.0f ? 1.0f : from.z <= -1.0f ? -1.0f : 0.0f;

    SaveMessageRenderState();
    SetVirtualScreen(kWidgetScreen);
    SetDrawUntextured();
    Quad2D* quad = GetPrimitiveBuffer(4);
    // The render state was saved above, so this early exit has to restore it as well to keep the
    // pair balanced.
    if (quad == nullptr) {
        RestoreMessageRenderState();
        return;
    }
    // Takes a size rather than a second point: the choice highlight, from (102, 25) to (464, 43),
    // is 362 wide and 18 high.
    SetQuadRect(quad, from.x, from.y, to.x - from.x, to.y - from.y, depth);
    colour(*quad, r, g, b, a);
    SetScreenFitMode(kWidgetFit);
    DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
    SetDrawTextured();
    RestoreMessageRenderState();
}

// The new corners are stored, so a later DrawFlat uses this rectangle and not the preset's.
void Widget::DrawRect(float x0, float y0, float x1, float y1) {
    corners_[0].position.x = x0;
    corners_[0].position.y = y0;
    corners_[1].position.x = x1;
    corners_[1].position.y = y1;
    Draw(GradientWidgetColour);
}

// The colour also stays on the widget and replaces the preset's for later draws.
void Widget::DrawRectColoured(float x0, float y0, float x1, float y1, uint32_t colour) {
    corners_[0].colour = colour;
    corners_[1].colour = colour;
    DrawRect(x0, y0, x1, y1);
}

void Widget::DrawFlat() { Draw(FlatWidgetColour); }

void FlatWidgetColour(Quad2D& quad, float r, float g, float b, float a) {
    SetColorOperation2D(1);
    for (Vertex2D& vertex : quad.vertices) SetQuadColorF(&vertex, r, g, b, a);
}

// With the highlight's alpha of about 0.75, the top edge gets about 0.15 and the bottom edge about
// 0.45.
void GradientWidgetColour(Quad2D& quad, float r, float g, float b, float a) {
    SetQuadColorF(&quad.vertices[0], r, g, b, a * kGradientTop);
    SetQuadColorF(&quad.vertices[1], r, g, b, a * kGradientTop);
    SetQuadColorF(&quad.vertices[2], r, g, b, a * kGradientBottom);
    SetQuadColorF(&quad.vertices[3], r, g, b, a * kGradientBottom);
}

WidgetFactory* WidgetFactory::Instance() { return HeapSingleton<WidgetFactory>::Get(); }

void WidgetFactory::DestroyInstance() { HeapSingleton<WidgetFactory>::Destroy(); }

WidgetFactory::~WidgetFactory() {
    for (Widget* widget : slots_) delete widget;
}

Widget* WidgetFactory::CreateWidget(int slot, const WidgetPreset& preset) {
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    // Pointers to the slot's earlier widget are invalid from here on. A slot out of range has
    // already returned null with nothing deleted.
    delete slots_[slot];
    auto* widget = new Widget();
    slots_[slot] = widget;
    widget->SetCorner(0, preset.corner0);
    widget->SetColour(0, preset.colour);
    widget->SetCorner(1, preset.corner1);
    widget->SetColour(1, preset.colour);
    return widget;
}

// Indexes without a range check, so it relies on the getters below passing constants under
// kSlotCount.
Widget* WidgetFactory::Preset(int slot, const WidgetPreset& preset) {
    return slots_[slot] != nullptr ? slots_[slot] : CreateWidget(slot, preset);
}

Widget* WidgetFactory::GetChoiceHighlightWidget() { return Preset(4, kChoiceHighlight); }
Widget* WidgetFactory::GetKeywordHighlightWidget() { return Preset(6, kKeywordHighlight); }
Widget* WidgetFactory::GetNameHighlightWidget() { return Preset(7, kNameHighlight); }
Widget* WidgetFactory::GetFlashWidget() { return Preset(8, kFlash); }

}  // namespace vela::mt

// Goes through the factory, so the first call may create the flash widget; later calls return the
// same one until its slot is refilled or the factory is destroyed.
vela::mt::Widget* GetFlashWidget() { return vela::mt::WidgetFactory::Instance()->GetFlashWidget(); }
