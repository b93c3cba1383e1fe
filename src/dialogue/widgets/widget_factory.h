// The message layer's plain coloured rectangles: the choice, keyword and character-name highlights and the
// full-screen flash, each a widget of two corners made from a fixed preset by the factory the first time it is
// asked for. Only corner 0's colour is drawn.
#pragma once
#include <cstdint>

template <class T>
class HeapSingleton;

struct Quad2D;

namespace vela::mt {

struct WidgetPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

class Widget {
public:
    struct Corner {
        uint32_t colour = 0;  // red in bits 0-7, alpha in bits 24-31
        WidgetPoint position;
    };
    // Colours the quad's four vertices (top-left, top-right, bottom-left, bottom-right) with (r, g, b, a).
    using ColourFunction = void (*)(Quad2D& quad, float r, float g, float b, float a);

    virtual ~Widget() = default;
    // Corner 0 or 1; any other index changes nothing and gives false.
    bool SetAlpha(int corner, int32_t alpha);
    bool SetColour(int corner, uint32_t colour);
    bool SetCorner(int corner, WidgetPoint position);
    // The rectangle from corner 0 to corner 1 in corner 0's colour, untextured on the 1920x1080 screen.
    void Draw(ColourFunction colour);
    // Moves the corners to (x0, y0) and (x1, y1), keeping their depths, and draws with the gradient.
    void DrawRect(float x0, float y0, float x1, float y1);
    // Both corners' colours := colour, then DrawRect.
    void DrawRectColoured(float x0, float y0, float x1, float y1, uint32_t colour);
    // The stored rectangle, one colour at every vertex.
    void DrawFlat();

    const Corner& GetCorner(int corner) const { return corners_[corner == 1 ? 1 : 0]; }

private:
    Corner corners_[2];
};

// Colour operation 1, the same colour at every vertex.
void FlatWidgetColour(Quad2D& quad, float r, float g, float b, float a);
// Alpha times 0.2 at the top vertices and 0.6 at the bottom ones; the colour operation is left as it is.
void GradientWidgetColour(Quad2D& quad, float r, float g, float b, float a);

struct WidgetPreset {
    WidgetPoint corner0;
    WidgetPoint corner1;
    uint32_t colour;
};

class WidgetFactory {
public:
    static constexpr int kSlotCount = 16;

    static WidgetFactory* Instance();
    static void DestroyInstance();
    virtual ~WidgetFactory();

    // A new widget in the slot (any earlier one deleted), its corners and colours from the preset.
    Widget* CreateWidget(int slot, const WidgetPreset& preset);
    // Each made from its preset on first use: the choice-row highlight (slot 4), the keyword highlight (6), the
    // encyclopedia's character-name highlight (7) and the script engine's full-screen flash (8).
    Widget* GetChoiceHighlightWidget();
    Widget* GetKeywordHighlightWidget();
    Widget* GetNameHighlightWidget();
    Widget* GetFlashWidget();

private:
    friend class HeapSingleton<WidgetFactory>;
    WidgetFactory() = default;
    Widget* Preset(int slot, const WidgetPreset& preset);

    Widget* slots_[kSlotCount] = {};
};

}  // namespace vela::mt
