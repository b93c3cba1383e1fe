/*
 * Keeps a scroll target and eases the shown position towards it, then works out which part of each
 * row falls inside the view. Input, ScrollBy and JumpTo set the target; Update moves the shown
 * position and derives the view's edges and the bar position from it. ClipRows reads those edges,
 * so it has to run after Update, and FindVisibleRow reports what the last ClipRows stored. The
 * bar's size and travel come from InitBar, which must run again when the view or content size
 * changes.
 */
#include "ui/scroll_panel.h"

#include <algorithm>
#include <cmath>

int32_t ScrollPanel::Clamp(int32_t position) const {
    if (position < 0 || contentSize <= viewSize) return 0;
    return std::min(position, contentSize - viewSize);
}

void ScrollPanel::InitBar() {
    if (contentSize <= viewSize) {
        barSize = viewSize;
        barTravel = 0;
        barPosition = 0;
        return;
    }
    // The product is taken in 64 bits so large views don't overflow. View 100 over content 400
    // gives a bar of 25 and a travel of 75.
    barSize = std::min(static_cast<int32_t>(static_cast<int64_t>(viewSize) * viewSize / contentSize), viewSize);
    barTravel = viewSize - barSize;
}

void ScrollPanel::JumpTo(int32_t position) {
    shown = position;
    // With no frames left, Update takes its snapping branch and shows the target at once.
    framesLeft = 0;
    target = Clamp(position);
    Update();
}

void ScrollPanel::ScrollBy(int32_t delta) {
    framesLeft = scrollFrames;
    // Counted from the target, not the shown position, so calls made during easing add up.
    target = Clamp(target + delta);
}

void ScrollPanel::Update() {
    shown = Clamp(shown);
    if (framesLeft > 0) --framesLeft;
    if (framesLeft > 0 && scrollFrames > 0) {
        // The remaining distance is divided by all frames and multiplied by the frames begun, so
        // the last frame lands on the target. From 0 to 100 in 4 frames the position goes 25, 63,
        // 91, 100.
        const double step = static_cast<double>(target - shown) / scrollFrames * (scrollFrames - framesLeft);
        shown += static_cast<int32_t>(std::ceil(step));
    } else {
        shown = target;
    }
    viewTop = shown;
    viewBottom = shown + viewSize;
    barPosition = contentSize > viewSize
                      ? static_cast<int32_t>(static_cast<int64_t>(barTravel) * viewTop / (contentSize - viewSize))
                      : 0;
}

void ScrollPanel::SetSteps(int32_t first, int32_t increase, int32_t hold, int32_t largest) {
    firstStep = first;
    stepIncrease = increase;
    holdFrames = hold;
    largestStep = largest;
    currentStep = first;
    heldFrames = 0;
}

void ScrollPanel::Input(int32_t heldA, int32_t heldB, int32_t back, int32_t forward) {
    if (contentSize <= viewSize) return;
    if (back == 1) {
        framesLeft = scrollFrames;
        target = Clamp(target - currentStep);
    } else if (forward == 0) {
        if (heldA != 0 || heldB != 0) {
            if (heldFrames < holdFrames) {
                ++heldFrames;
            } else {
                currentStep = std::min(currentStep + stepIncrease, largestStep);
            }
        } else {
            currentStep = firstStep;
            heldFrames = 0;
        }
    }
    // Back wins when both directions are asked for.
    if (forward == 1 && back != 1) ScrollBy(currentStep);
}

void ScrollPanel::ClearRows() {
    rows.fill(ScrollRow{});
    rowCount = 0;
}

void ScrollPanel::SetRow(int32_t index, int32_t sourceX, int32_t sourceTop, int32_t sourceWidth,
                         int32_t sourceHeight, int32_t contentX, int32_t contentTop, int32_t contentWidth,
                         int32_t contentHeight, int32_t extra) {
    if (index < 0 || index >= kMaxRows) return;
    // Indexes may be set in any order; skipped ones below the highest count as rows too.
    rowCount = std::max(rowCount, index + 1);
    ScrollRow& row = rows[static_cast<std::size_t>(index)];
    row.sourceX = sourceX;
    row.sourceTop = sourceTop;
    row.sourceWidth = sourceWidth;
    row.sourceHeight = sourceHeight;
    row.contentX = contentX;
    row.contentTop = contentTop;
    row.contentWidth = contentWidth;
    row.contentHeight = contentHeight;
    row.extra = extra;
}

void ScrollPanel::ClipRows() {
    int32_t next = 0;
    for (int32_t i = 0; i < rowCount; ++i) {
        ScrollRow& row = rows[static_cast<std::size_t>(i)];
        row.visibleIndex = -1;
        const int32_t top = row.contentTop;
        const int32_t bottom = row.contentTop + row.contentHeight;
        // A row that just touches an edge passes and takes an index, with a clipped height of 0.
        if (bottom < viewTop || top > viewBottom) continue;
        row.visibleIndex = next++;
        // Source rows per content row (a row without height has no source to cut).
        auto scaled = [&](int64_t value, int32_t of) {
            return row.contentHeight != 0 ? static_cast<int32_t>(value * of / row.contentHeight) : 0;
        };
        const bool cutTop = top <= viewTop;
        const bool cutBottom = bottom >= viewBottom;
        if (!cutTop && !cutBottom) {
            row.clippedSourceTop = row.sourceTop;
            row.clippedSourceHeight = row.sourceHeight;
            row.clippedViewTop = top - viewTop;
            row.clippedHeight = row.contentHeight;
        } else if (!cutTop) {
            // Content height 40 from source height 20, starting 10 above the view's bottom, shows
            // 10 content pixels from 5 source pixels.
            row.clippedHeight = viewBottom - top;
            row.clippedSourceTop = row.sourceTop;
            row.clippedSourceHeight = scaled(row.clippedHeight, row.sourceHeight);
            row.clippedViewTop = top - viewTop;
        } else if (!cutBottom) {
            row.clippedSourceTop = scaled(viewTop - top, row.sourceHeight) + row.sourceTop;
            // Taken as the remainder after the cut, so rounding never reads past the source's end.
            row.clippedSourceHeight = row.sourceTop + row.sourceHeight - row.clippedSourceTop;
            row.clippedViewTop = 0;
            row.clippedHeight = bottom - viewTop;
        } else {
            row.clippedSourceTop = scaled(viewTop - top, row.sourceHeight) + row.sourceTop;
            // The row covers the whole view: content height 400 from source height 200 in a view
            // of 100 takes 50 source pixels.
            row.clippedSourceHeight = scaled(row.sourceHeight, viewSize);
            row.clippedViewTop = 0;
            row.clippedHeight = viewSize;
        }
    }
}

// Visible indexes run from 0 without gaps, so a caller can count up until -1 comes back; `out` is
// then left untouched.
int32_t ScrollPanel::FindVisibleRow(int32_t visible, ScrollRowRect& out) const {
    for (int32_t i = 0; i < rowCount; ++i) {
        const ScrollRow& row = rows[static_cast<std::size_t>(i)];
        if (row.visibleIndex != visible) continue;
        out = {static_cast<int16_t>(row.sourceX),      static_cast<int16_t>(row.clippedSourceTop),
               static_cast<int16_t>(row.sourceWidth),  static_cast<int16_t>(row.clippedSourceHeight),
               static_cast<int16_t>(row.contentX),     static_cast<int16_t>(row.clippedViewTop),
               static_cast<int16_t>(row.contentWidth), static_cast<int16_t>(row.clippedHeight),
               1,
               static_cast<uint8_t>(row.extra & 0xFF)};
        return i;
    }
    return -1;
}
