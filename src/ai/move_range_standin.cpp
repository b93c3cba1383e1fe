// Stand-in: the map phase's movement layer stores no range yet; every unit reaches the cells a test sets (none by
// default).
#include "ai/move_range.h"
#include "ai/move_range_standin.h"

#include "ai/ai_services.h"

#include <algorithm>
#include <array>

namespace {

std::array<standin::MoveRangeCell, kAiPathGridSize> g_moveRangeCells{};
std::size_t g_moveRangeCount = 0;

}  // namespace

namespace standin {

void SetMoveRangeCells(std::span<const MoveRangeCell> cells) {
    g_moveRangeCount = std::min(cells.size(), g_moveRangeCells.size());
    std::copy_n(cells.begin(), g_moveRangeCount, g_moveRangeCells.begin());
}

void ClearMoveRangeCells() { g_moveRangeCount = 0; }

}  // namespace standin

int32_t ComputeUnitMoveRange(vela::mt::Coordinator* unit) {
    if (unit == nullptr) return 0;
    const std::span<AiPathEntry, kAiPathGridSize> grid = GetPathGrid();
    for (std::size_t i = 0; i < g_moveRangeCount; ++i) {
        grid[i] = AiPathEntry{g_moveRangeCells[i].x, g_moveRangeCells[i].y, 0};
    }
    return static_cast<int32_t>(g_moveRangeCount);
}
