// The move window's cursor along the edge of the movement range.
#include "map/movement/range_edge_cursor.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_dun.h"
#include "map/camera/map_camera_ctrl.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "map/movement_layer.h"

namespace {

// Moves the move window's cursor from edge to edge of the movement range and asks the camera to
// follow. RunMoveCursorStep checks the held button and the camera, then turns the pressed
// directions into map directions. StepAlongRangeEdge picks the target from the bounds' row and
// column extents, by one rule inside the range and another outside it. The step helpers write a
// target only when they report a move, and the cursor and camera are changed only after that.
constexpr int32_t kEdgeCameraStepMode = 2;

// A column without cells has its last row below its first. The index is checked first, so callers
// may pass x - 1 or x + 1 from the map's border.
bool ColumnHasCells(const MoveRangeBounds& bounds, int32_t x) {
    return x >= 0 && x < kMoveBoundsSide && bounds.columns[x][1] >= bounds.columns[x][0];
}
bool RowHasCells(const MoveRangeBounds& bounds, int32_t y) {
    return y >= 0 && y < kMoveBoundsSide && bounds.rows[y][1] >= bounds.rows[y][0];
}

// Inside the range: to the next column or row, on the same edge (top or bottom, left or right) the cursor is on.
bool StepInside(int32_t x, int32_t y, const RangeEdgeKeys& keys, const MoveRangeBounds& bounds, int32_t& outX,
                int32_t& outY) {
    bool moved = false;
    const auto toColumn = [&](int32_t nx) {
        if (nx < bounds.minX || nx > bounds.maxX || !ColumnHasCells(bounds, nx) || !ColumnHasCells(bounds, x)) return;
        // The edge is read from the cursor's own column. With column 5 spanning rows 3 to 9 and
        // column 6 rows 4 to 8, right from (5, 3) goes to (6, 4); from any other row of column 5
        // it goes to (6, 8).
        const bool onTop = y == bounds.columns[x][0];
        outX = nx;
        outY = bounds.columns[nx][onTop ? 0 : 1];
        moved = true;
    };
    const auto toRow = [&](int32_t ny) {
        if (ny < bounds.minY || ny > bounds.maxY || !RowHasCells(bounds, ny) || !RowHasCells(bounds, y)) return;
        const bool onLeft = x == bounds.rows[y][0];
        outX = bounds.rows[ny][onLeft ? 0 : 1];
        outY = ny;
        moved = true;
    };
    // Each call starts from the original cell, so directions do not add up: with right and up both
    // possible, the row step replaces the column step.
    if (keys.right) toColumn(x + 1);
    if (keys.left) toColumn(x - 1);
    if (keys.up) toRow(y - 1);
    if (keys.down) toRow(y + 1);
    return moved;
}

// Outside the range: onto the nearer or farther edge of the cursor's own column or row; the squad's cell when the
// column or row has no stop cell.
bool StepOutside(int32_t x, int32_t y, const RangeEdgeKeys& keys, const MoveRangeBounds& bounds, int32_t& outX,
                 int32_t& outY) {
    bool moved = false;
    if (ColumnHasCells(bounds, x)) {
        const int32_t top = bounds.columns[x][0];
        const int32_t bottom = bounds.columns[x][1];
        if (keys.up) {
            outX = x;
            // For a column spanning 3 to 6, up from row 9 gives 6, the nearer edge; from row 1,
            // already above the range, it gives 3.
            outY = bottom < y ? bottom : top;
            moved = true;
        }
        if (keys.down) {
            outX = x;
            outY = top > y ? top : bottom;
            moved = true;
        }
    }
    if (RowHasCells(bounds, y)) {
        const int32_t left = bounds.rows[y][0];
        const int32_t right = bounds.rows[y][1];
        if (keys.right) {
            outX = left > x ? left : right;
            outY = y;
            moved = true;
        }
        if (keys.left) {
            outX = right < x ? right : left;
            outY = y;
            moved = true;
        }
    }
    if (moved) return true;
    // Reached when the pressed directions found no target, such as right alone in a row without
    // cells.
    if (bounds.tag == nullptr) return false;
    outX = bounds.tag->State().x;
    outY = bounds.tag->State().y;
    return true;
}

}  // namespace

RangeEdgeKeys TurnRangeEdgeKeys(const RangeEdgeKeys& pressed, int32_t rotation) {
    // The mask folds the index into 0..3. The braces fill up, down, left, right, so at rotation 1
    // a pressed right becomes the map's up.
    switch (rotation & 3) {
        case 1: return {pressed.right, pressed.left, pressed.up, pressed.down};
        case 2: return {pressed.down, pressed.up, pressed.right, pressed.left};
        case 3: return {pressed.left, pressed.right, pressed.down, pressed.up};
        default: return pressed;
    }
}

bool StepAlongRangeEdge(int32_t x, int32_t y, bool inRange, const RangeEdgeKeys& keys, const MoveRangeBounds& bounds,
                        int32_t& outX, int32_t& outY) {
    return inRange ? StepInside(x, y, keys, bounds, outX, outY) : StepOutside(x, y, keys, bounds, outX, outY);
}

int32_t RunMoveCursorStep() {
    InputManager& input = GetInputManager();
    if (!input.IsHeld(kActionMoveOnEdge)) {
        GetMapAreaHighlight(kTargetOutlineHighlight).hideOnce = 1;
        return 0;
    }
    // The camera takes a cursor step while no step of the cursor and no turn of the player's runs; without a camera
    // every step is taken unturned.
    const MapCameraCtrl* camera = GetMapCamera();
    if (camera != nullptr && (camera->cursorCountdown > 0 || camera->userRotation != 0)) return 0;
    // Granted before the directions are read, so holding the button is enough.
    GrantMapCameraControl();
    const int32_t rotation = camera != nullptr ? camera->rotationIndex : 0;
    const RangeEdgeKeys pressed{input.IsRepeated(kActionUp), input.IsRepeated(kActionDown),
                                input.IsRepeated(kActionLeft), input.IsRepeated(kActionRight)};
    if (!pressed.up && !pressed.down && !pressed.left && !pressed.right) return 0;
    int32_t x = 0;
    int32_t y = 0;
    GetMapCursorCell(x, y);
    const MapCell* cell = GetMapGrid().At(x, y);
    int32_t toX = x;
    int32_t toY = y;
    // A cursor without a map cell counts as outside the range.
    const bool inRange = cell != nullptr && cell->moveReachable != 0;
    if (!StepAlongRangeEdge(x, y, inRange, TurnRangeEdgeKeys(pressed, rotation), GetMoveRangeBounds(), toX,
                            toY)) {
        return 0;
    }
    SetMapCursorCell(toX, toY);
    RequestMapCameraMove(toX, toY, 0, kEdgeCameraStepMode);
    return 1;
}
