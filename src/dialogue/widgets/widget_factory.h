// The message layer's plain coloured rectangles: the choice, keyword and character-name highlights and the
// full-screen flash, each a widget of two corners made from a fixed preset by the factory the first time it is
// asked for.
#pragma once
#include <cstdint>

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

    virtual ~Widget() = default;
    // Corner 0 or 1; any other index changes nothing and gives false.
    bool SetAlpha(int corner, int32_t alpha);
    bool SetColour(int corner, uint32_t colour);
    bool SetCorner(int corner, WidgetPoint position);
    // Moves the corners to (x0, y0) and (x1, y1), keeping their depths, and draws.
    void DrawRect(float x0, float y0, float x1, float y1);

    const Corner& GetCorner(int corner) const { return corners_[corner == 1 ? 1 : 0]; }

private:
    Corner corners_[2];
};

class WidgetFactory {
public:
    static WidgetFactory* Instance();
    static void DestroyInstance();
    virtual ~WidgetFactory();

    // The character-name highlight of the encyclopedia.
    Widget* GetNameHighlightWidget();

private:
    WidgetFactory() = default;
    Widget* slots_[16] = {};
};

}  // namespace vela::mt
