// The unit's movement range for the AI: the map phase's range search from its squad's cell (kept there for the
// range the map shows), the cells where it can stop (not the one it stands on) written into the path grid, and each
// of them flagged in the map cell's byte beside the AI state, so that the classification marks them reachable
// (state 3). A unit that cannot move reaches nothing.
#include "ai/move_range.h"

#include "ai/ai_services.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "map/map_grid.h"
#include "map/movement_layer.h"
#include "map/movement/move_range.h"

#include <algorithm>

int32_t ComputeUnitMoveRange(vela::mt::Coordinator* unit) {
    for (MapCell& cell : GetMapGrid().cells) cell.aiNext = 0;
    if (unit == nullptr || unit->owner == nullptr) return 0;
    // The map phase keeps the cells: the map sequence shows them when the unit's plan is a move.
    ComputeSquadMoveRange(unit->owner);
    const std::span<const MoveRangeListCell> cells = GetStoredMoveCells();
    const auto count = static_cast<int32_t>(std::min<std::size_t>(cells.size(), kAiPathGridSize));
    const std::span<AiPathEntry, kAiPathGridSize> grid = GetPathGrid();
    for (int32_t i = 0; i < count; ++i) {
        const MoveRangeListCell& cell = cells[static_cast<std::size_t>(i)];
        grid[static_cast<std::size_t>(i)] =
            AiPathEntry{static_cast<uint16_t>(cell.x), static_cast<uint16_t>(cell.y), 0};
        SetCellFollowingByte(cell.x, cell.y, 1);
    }
    return count;
}
