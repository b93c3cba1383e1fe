// The acting unit's move cells ordered by their distance from a cell, for the evaluations that strike from a move
// cell.
#pragma once
#include <cstdint>
#include <span>

struct AiCellDistance {
    int32_t distance;
    int16_t x;
    int16_t y;
};

// Every move cell of the acting unit but its own, nearest to (x, y) first (move-cell order within a distance), into
// `out` (at most its size); `count` the number listed. False when there is no list (no acting unit, fewer than two
// move cells, or the unit off the map).
bool MoveCellsByDistance(int32_t x, int32_t y, std::span<AiCellDistance> out, int32_t& count);
