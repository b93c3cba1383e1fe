// The message layer's small window hierarchy: a coloured rectangle with an input hook and a per-frame update
// (IWidget), a window of one text (CWindow), a window that draws its text scrolled by lines (CWindowVScroll) and
// the 480 x 272 scroll window with its scroll marks and frame hook (ScrollWindow). Each is updated once a frame
// through Update, which runs the input hook, then the layout (frame and text), then the extra drawing (the marks).
#pragma once
#include <cstdint>

namespace vela::mt {
struct PersonDrawContext;
}

namespace ns_Mt {

using DrawContext = vela::mt::PersonDrawContext;

// What an owner hands a window each frame: the drawing context (null skips the layout) and the owner's own data.
struct WidgetBlock {
    const DrawContext* context = nullptr;
    void* owner = nullptr;
};

// Results of Update and of an input hook.
inline constexpr int32_t kWidgetGoOn = 1;
inline constexpr int32_t kWidgetStop = 2;

// Consulted first in each update; kWidgetStop ends the update there.
struct WidgetInputHook {
    int32_t (*call)(void* user, const WidgetBlock& block) = nullptr;
    void* user = nullptr;
};

struct WidgetColour {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

class IWidget {
public:
    IWidget(int16_t x, int16_t y, int16_t width, int16_t height, int32_t attribute, WidgetColour colour)
        : x_(x), y_(y), width_(width), height_(height), attribute_(attribute), colour_(colour) {}
    virtual ~IWidget() = default;
    IWidget(const IWidget&) = delete;
    IWidget& operator=(const IWidget&) = delete;

    // Keeps the context in the widget's own block and updates with it.
    virtual int32_t UpdateWith(const DrawContext* context);
    // The input hook; kWidgetStop ends here. Otherwise the layout, then the extra drawing, whose result it answers.
    virtual int32_t Update(const WidgetBlock& block);
    virtual void Show() { visible_ = true; }
    virtual void Hide() { visible_ = false; }
    virtual bool IsVisible() const { return visible_; }
    virtual void SetNormalColour() { SetGrey(128); }
    virtual void SetDarkColour() { SetGrey(64); }
    virtual float Scale() const { return 1.0f; }
    virtual void ScrollUp() {}
    virtual void ScrollDown() {}
    virtual int16_t GetInsetX() const { return 0; }
    virtual int16_t GetInsetY() const { return 0; }
    // The input hook's result, kWidgetGoOn without one.
    virtual int32_t HandleInputHook(const WidgetBlock& block);
    virtual void UpdateLayout(const WidgetBlock& block) = 0;
    virtual int32_t UpdateExtra(const WidgetBlock&) { return 0; }
    virtual const char* GetText() const { return nullptr; }
    virtual int32_t GetLinesPerPage() const { return 0; }

    void SetInputHook(WidgetInputHook hook) { hook_ = hook; }
    int16_t X() const { return x_; }
    int16_t Y() const { return y_; }
    int16_t Width() const { return width_; }
    int16_t Height() const { return height_; }
    int32_t Attribute() const { return attribute_; }
    WidgetColour Colour() const { return colour_; }

protected:
    void SetGrey(uint8_t value) { colour_.r = colour_.g = colour_.b = value; }
    void Place(int16_t x, int16_t y, int16_t width, int16_t height) {
        x_ = x;
        y_ = y;
        width_ = width;
        height_ = height;
    }
    void SetAttribute(int32_t attribute) { attribute_ = attribute; }
    void SetColour(WidgetColour colour) { colour_ = colour; }

private:
    int16_t x_, y_, width_, height_;
    int32_t attribute_;
    WidgetColour colour_;
    bool visible_ = true;
    WidgetInputHook hook_;
    WidgetBlock own_;
};

class CWindow : public IWidget {
public:
    using IWidget::IWidget;

    int16_t GetInsetX() const override { return insetX_; }
    int16_t GetInsetY() const override { return insetY_; }
    // The frame; then, with a context and a text, the text.
    void UpdateLayout(const WidgetBlock& block) override;
    const char* GetText() const override { return text_; }
    int32_t GetLinesPerPage() const override { return linesPerPage_; }
    virtual void DrawFrame(const DrawContext*) {}
    virtual void SetLinesPerPage(int32_t n) { linesPerPage_ = static_cast<uint8_t>(n); }
    // Not owned: the text must outlive the window or be replaced.
    virtual void SetText(const char* text) { text_ = text; }
    virtual void PrepareText() {}
    // The text in one piece at the window's position plus the inset, attribute 0.
    virtual void DrawText(const DrawContext* context);

    void SetInset(int16_t x, int16_t y) {
        insetX_ = x;
        insetY_ = y;
    }
    void SetTextColourIndex(int16_t index) { colourIndex_ = index; }
    // Below 1: 15.
    void SetLineHeight(int8_t height) { lineHeight_ = height; }
    int32_t LineHeight() const { return lineHeight_ < 1 ? 15 : lineHeight_; }
    int16_t TextColourIndex() const { return colourIndex_; }

private:
    const char* text_ = nullptr;
    int16_t colourIndex_ = 0;
    int16_t insetX_ = 0;
    int16_t insetY_ = 0;
    uint8_t linesPerPage_ = 1;
    int8_t lineHeight_ = -1;
};

class CWindowVScroll : public CWindow {
public:
    using CWindow::CWindow;

    void ScrollUp() override;
    void ScrollDown() override;
    int32_t UpdateExtra(const WidgetBlock& block) override;
    // The lines from the first shown one, a page of them, each at the line height below the last.
    void DrawText(const DrawContext* context) override;
    virtual void ResetScroll();
    virtual void DrawMarks(const DrawContext*) {}

    int32_t FirstShownLine() const { return first_; }
    // The last draw reached the end of the text.
    bool EndReached() const { return endReached_; }

private:
    bool endReached_ = false;
    uint8_t first_ = 0;
};

}  // namespace ns_Mt

namespace vela::mt {

class ScrollWindow : public ns_Mt::CWindowVScroll {
public:
    explicit ScrollWindow(const char* text);

    // The frame hook, with a context.
    void DrawFrame(const ns_Mt::DrawContext* context) override;
    void PrepareText() override;
    // The compact layout: 304 x 96 at (-304, 16), five lines a page, scroll reset.
    void ResetScroll() override;
    // The page marks, or else the up mark while scrolled and the down mark until the end was drawn.
    void DrawMarks(const ns_Mt::DrawContext* context) override;
    virtual void DrawFrameHook(const ns_Mt::DrawContext*) {}
    virtual void DrawUpMark(const ns_Mt::DrawContext*, int32_t, int32_t) {}
    virtual void DrawDownMark(const ns_Mt::DrawContext*, int32_t, int32_t) {}
    // True when it drew the marks itself.
    virtual bool DrawPageMarks(const ns_Mt::DrawContext*, bool, bool) { return false; }
};

}  // namespace vela::mt
