// The windows of a scene: each row names a skin part (drawn with a pane table that fills its program sub-parts) and
// may carry the frame callback that handles the scene's input while the row is current. The set shows and hides
// rows, pops them in and out over six frames, draws the shown ones each frame and then runs the current row's
// callback, but never while a shown row is still animating.
#pragma once
#include "draw2d/skin/skin.h"

#include <cstdint>
#include <span>

// A pane table: entry n is called for a program sub-part whose callback number is n; entry 0 is null and entries a
// window does not use point at the no-op pane.
using PaneTable = SkinCallbacks ;
void NoOpPane(SkinRecord subPart, DrawParam* param);
// Entry 0 null, entries first .. count - 1 the no-op pane (count at most the table's size).
void FillPaneTable(std::span<SkinCallback> table, int32_t count, int32_t first);

struct SceneWindowDef {
    const char* layoutKey = nullptr;  // null: a window that only carries a callback
    PaneTable panes = nullptr;
    int32_t (*callback)() = nullptr;
    uint8_t shown = 0;
    float startX = 0, endX = 0;  // design pixels
    float startY = 0, endY = 0;
    uint16_t startValue = 0, endValue = 0;  // alpha on the 0..256 scale
    uint16_t framesLeft = 0, totalFrames = 0;
};

// Zeroes the row's eight animation fields.
void ClearWindowAnim(SceneWindowDef& row);

inline constexpr uint16_t kWindowPopFrames = 6;

class SceneWindowSet {
public:
    void Init(SceneWindowDef* rows, int32_t count, int32_t current);

    void Open(int32_t n);
    void Show(int32_t n);
    void Hide(int32_t n);
    void HideAll();
    void ShowOnly(int32_t n);
    void SetCurrent(int32_t n) { current_ = n; }
    void ClearCurrent() { current_ = -1; }
    bool IsShown(int32_t n) const;
    bool IsCurrent(int32_t n) const { return current_ == n; }
    int32_t Current() const { return current_; }

    // Row n slides from dy design pixels below (or to dy) while its alpha goes 0 -> 256 (or 256 -> 0), six frames.
    // The shown flag stays as it is; a pop-out hides the row when its alpha reaches 0.
    void StartPopIn(int32_t n, float dy);
    void StartPopOut(int32_t n, float dy);

    // Draws every shown row (1280 x 720 screen, default shaders, the render state put back after), then runs the
    // current row's callback unless a shown row was animating; returns its result, else 0.
    int32_t Draw();
    // Draws every shown row as Draw does but runs no callback (a redraw within the frame whose input was taken);
    // true when a row was animating.
    bool DrawShown();
    // Draws row n alone, with no callback and no render-state change; 1 while its alpha is not 256, 0 when it is or
    // for an index out of range.
    int32_t DrawOne(int32_t n);

    const DrawParam& Param() const { return param_; }
    // The bound rows (none before Init), for what reads a scene's window table.
    std::span<const SceneWindowDef> Rows() const {
        return rows_ != nullptr ? std::span<const SceneWindowDef>(rows_, static_cast<std::size_t>(count_))
                                : std::span<const SceneWindowDef>();
    }

private:
    SceneWindowDef* Row(int32_t n) const { return n >= 0 && n < count_ ? &rows_[n] : nullptr; }
    // One frame of a row: its animation stepped and the part drawn; true when its alpha is not 256.
    bool DrawRow(SceneWindowDef& row, KZT_Skin* skin);

    SceneWindowDef* rows_ = nullptr;
    int32_t count_ = 0;
    int32_t current_ = -1;
    DrawParam param_{};
};
