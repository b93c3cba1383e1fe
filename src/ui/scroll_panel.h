// The scroll panel: a scrolling view over rows of image strips along one axis, with eased scrolling, a key repeat
// whose step grows while a key is held, and a scroll bar. Positions and sizes are whole pixels.
#pragma once
#include <array>
#include <cstdint>

struct ScrollRow {
    int32_t sourceX = 0, sourceTop = 0, sourceWidth = 0, sourceHeight = 0;
    int32_t contentX = 0, contentTop = 0, contentWidth = 0, contentHeight = 0;
    int32_t visibleIndex = -1;  // -1 outside the view
    int32_t clippedSourceTop = 0, clippedSourceHeight = 0;
    int32_t clippedViewTop = 0;  // relative to the view
    int32_t clippedHeight = 0;
    int32_t extra = 0;  // its low byte is reported by FindVisibleRow
};

// What FindVisibleRow reports of a row: source and destination rectangles of its visible part.
struct ScrollRowRect {
    int16_t sourceX, sourceTop, sourceWidth, sourceHeight;
    int16_t viewX, viewTop, viewWidth, viewHeight;
    uint8_t flag;
    uint8_t extra;
};

struct ScrollPanel {
    static constexpr int32_t kMaxRows = 128;

    // Bar size view² / content (at most the view), travel view - bar; a content not larger than the view gives the
    // view's size, travel 0 and position 0.
    void InitBar();
    void JumpTo(int32_t position);
    void ScrollBy(int32_t delta);
    void Update();
    void SetSteps(int32_t first, int32_t increase, int32_t hold, int32_t largest);
    // held: either direction key held; back / forward: 1 to scroll this call.
    void Input(int32_t heldA, int32_t heldB, int32_t back, int32_t forward);
    void ClearRows();
    // Ignored for an index outside 0..127.
    void SetRow(int32_t index, int32_t sourceX, int32_t sourceTop, int32_t sourceWidth, int32_t sourceHeight,
                int32_t contentX, int32_t contentTop, int32_t contentWidth, int32_t contentHeight, int32_t extra);
    void ClipRows();
    // The row whose visible index is v (its rectangle to `out`), or -1.
    int32_t FindVisibleRow(int32_t visible, ScrollRowRect& out) const;
    // 0 below 0 and when the content is not larger than the view; at most content - view.
    int32_t Clamp(int32_t position) const;

    int32_t viewSize = 0, contentSize = 0;
    int32_t scrollFrames = 0, framesLeft = 0;
    int32_t shown = 0, target = 0;
    int32_t viewTop = 0, viewBottom = 0;
    int32_t barPosition = 0, barSize = 0, barTravel = 0;
    int32_t currentStep = 0, firstStep = 0, stepIncrease = 0, largestStep = 0, holdFrames = 0, heldFrames = 0;
    std::array<ScrollRow, kMaxRows> rows{};
    int32_t rowCount = 0;
};
