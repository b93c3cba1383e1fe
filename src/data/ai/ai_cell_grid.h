// The AI's cell grid: one cell per map cell, row-major over the map's width, each with a state (-1 unset, 1 set)
// and a 16-bit value. The data model sets and clears the states of its top-left 32 x 32 cells (FillGridSet,
// FillGridUnset); the move map sets them when it is built and a unit's thinking clears them.
#pragma once
#include <cstdint>
#include <span>

struct AiCell {
    int8_t state;
    int16_t value;
};

// The grid's cells (as many as the map has) and the width its rows use; empty with width 0 without a map.
std::span<AiCell> GetAiCellGrid(int32_t& width);
