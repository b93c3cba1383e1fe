// The move window's cursor along the edge of the movement range shown: while "Move_On_Edge" is held, each repeated
// direction takes the cursor to the next stop cell on the range's edge (RunMoveCursorStep in map/movement_layer.h).
#pragma once
#include <cstdint>

#include "map/movement/move_range.h"

// The repeated directions of a frame, as the player pressed them (before the camera's rotation turns them).
struct RangeEdgeKeys {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
};

// The directions on the map for the camera's rotation index 0..3: 0 as pressed; 1: up is the map's right, down its
// left, right its down, left its up; 2 reversed; 3: up is left, down right, right up, left down.
RangeEdgeKeys TurnRangeEdgeKeys(const RangeEdgeKeys& pressed, int32_t rotation);

// The cell the cursor at (x, y) goes to for the map directions, by the bounds of the last range and whether the
// cursor's cell is in it; false when the cursor stays.
bool StepAlongRangeEdge(int32_t x, int32_t y, bool inRange, const RangeEdgeKeys& keys, const MoveRangeBounds& bounds,
                        int32_t& outX, int32_t& outY);
