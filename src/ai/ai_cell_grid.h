// The AI's cell grid: one cell per map cell, row-major over the map's width, each with a state (-1 unset, 1 set)
// and a 16-bit value.
#pragma once
#include <cstdint>
#include <span>

struct AiCell {
    int8_t state;
    int16_t value;
};

// The grid's cells and the width its rows use; empty when the AI has no grid.
std::span<AiCell> GetAiCellGrid(int32_t& width);
