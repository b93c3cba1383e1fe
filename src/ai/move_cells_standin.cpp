// Stand-in: the path plan's cell lists are not built; there is never a list of move cells by distance.
#include "ai/move_cells.h"

bool MoveCellsByDistance(int32_t, int32_t, std::span<AiCellDistance>, int32_t& count) {
    count = 0;
    return false;
}
