// The cursor marker's cell and its eased height.
#include "map/geometry/cursor_marker.h"

#include "map/geometry/map_geometry.h"
#include "map/map_phase_context.h"

namespace {

// Keeps the cursor marker in the map phase context. Each UpdateCursorMarker call turns the cursor
// pixel into a 64-pixel cell, picks a target height from the ground and any squad there, and moves
// the current height one step towards it. InitCursorMarker and SnapCursorMarker leave count equal
// to steps, so no easing is pending after them.
constexpr int32_t kMarkerEaseSteps = 30;
constexpr float kMarkerOverSquad = 0.45f;
constexpr float kMarkerOverGround = 0.05f;

}  // namespace

void InitCursorMarker() {
    CursorMarker& marker = GetMapPhaseContext().cursorMarker;
    marker.current = 0;
    marker.target = 0;
    marker.steps = 1;
    marker.count = 1;
}

void SnapCursorMarker() {
    CursorMarker& marker = GetMapPhaseContext().cursorMarker;
    marker.current = marker.target;
    marker.count = marker.steps;
}

void UpdateCursorMarker(float px, float py) {
    CursorMarker& marker = GetMapPhaseContext().cursorMarker;
    int32_t cx = static_cast<int32_t>(px / 64.0f);
    int32_t cy = static_cast<int32_t>(py / 64.0f);
    const bool corner = static_cast<float>(static_cast<int32_t>(px / 64.0f)) * 64.0f == px &&
                        static_cast<float>(static_cast<int32_t>(py / 64.0f)) * 64.0f == py;
    // A point exactly on a corner, such as (128, 64), touches four cells; keeping the last one
    // stops the marker from jumping.
    if (marker.rememberedX >= 0 && corner) {
        cx = marker.rememberedX;
        cy = marker.rememberedY;
    }
    marker.rememberedX = cx;
    marker.rememberedY = cy;

    const float h = GetCellHeight(cx, cy);
    marker.cellX = static_cast<float>(cx) * 0.5f;
    marker.cellHeight = h;
    marker.cellZ = static_cast<float>(cy) * 0.5f;
    // Pixel 96, the middle of cell 1, gives 0.5, the same as cellX.
    marker.exactX = px / 128.0f - 0.25f;
    marker.exactZ = py / 128.0f - 0.25f;

    const float target = h + (GetUnitGridTag(cx, cy) != nullptr ? kMarkerOverSquad : kMarkerOverGround);
    if (target != marker.target) {
        marker.target = target;
        marker.steps = kMarkerEaseSteps;
        marker.count = 0;
    }
    if (marker.count < marker.steps) {
        ++marker.count;
        // The share of the remaining gap grows from 1/30 to 30/30, so the last step closes it
        // completely.
        marker.current += (marker.target - marker.current) * static_cast<float>(marker.count) /
                          static_cast<float>(marker.steps);
    }
}

const CursorMarker& GetCursorMarker() { return GetMapPhaseContext().cursorMarker; }
