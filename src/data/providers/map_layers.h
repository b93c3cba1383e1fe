// The map phase's layer services for squads: the layer setter and the test of the cell a squad stands on.
#pragma once
#include <cstdint>

struct TagMapState;
namespace rask::mt {
class TagDun;
}

// Whether the map state's cell has terrain of class 2 (false for null or off the map). Built with the movement
// search (map/movement/move_range.cpp).
bool IsTagOnCellKind2(const TagMapState* state);
// Sets the squad's layer 0..3 and its display height offset (-8, 0, 46, 8 for layers 0..3).
void SetUnitLayer(rask::mt::TagDun* tag, int32_t layer);
