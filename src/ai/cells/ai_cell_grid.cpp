/*
 * Hands out one static block of cells, cut to the current map size; a size not positive or above
 * kMapMaxCells gives an empty span and width 0.
 */
#include "data/ai/ai_cell_grid.h"

#include "data/ai/ai_services.h"
#include "data/onmap/map_grid.h"

#include <array>

std::span<AiCell> GetAiCellGrid(int32_t& width) {
    static std::array<AiCell, kMapMaxCells> cells{};
    width = GetMapWidth();
    const int32_t height = GetMapHeight();
    if (width <= 0 || height <= 0 || width * height > kMapMaxCells) {
        width = 0;
        return {};
    }
    return std::span<AiCell>(cells.data(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}
