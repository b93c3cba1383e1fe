// The unit's movement range for the AI: the map phase's range search from its squad's cell, the cells where it can
// stop (not the one it stands on) written into the path grid, and each of them flagged in the map cell's byte beside
// the AI state, so that the classification marks them reachable (state 3). A unit that cannot move reaches nothing.
#include "ai/move_range.h"

#include "ai/ai_services.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "map/map_grid.h"
#include "map/movement/move_range.h"

#include <array>

namespace {

std::array<MoveRangeListCell, kAiPathGridSize> g_rangeCells{};

}  // namespace

int32_t ComputeUnitMoveRange(vela::mt::Coordinator* unit) {
    for (MapCell& cell : GetMapGrid().cells) cell.aiNext = 0;
    if (unit == nullptr || unit->owner == nullptr) return 0;
    int32_t count = 0;
    ComputeMoveRange(unit->owner, unit, 1, 1, g_rangeCells, &count);
    const std::span<AiPathEntry, kAiPathGridSize> grid = GetPathGrid();
    for (int32_t i = 0; i < count; ++i) {
        const MoveRangeListCell& cell = g_rangeCells[static_cast<std::size_t>(i)];
        grid[static_cast<std::size_t>(i)] =
            AiPathEntry{static_cast<uint16_t>(cell.x), static_cast<uint16_t>(cell.y), 0};
        SetCellFollowingByte(cell.x, cell.y, 1);
    }
    return count;
}
