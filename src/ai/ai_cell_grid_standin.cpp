// Stand-in: a 32 x 32 grid of cells, zero at start.
#include "ai/ai_cell_grid.h"

#include <array>

std::span<AiCell> GetAiCellGrid(int32_t& width) {
    static std::array<AiCell, 32 * 32> cells{};
    width = 32;
    return cells;
}
