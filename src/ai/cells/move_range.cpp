// The unit's movement range for the AI: the map phase's range search from its squad's cell into the map's stored
// range (which the map sequence shows when the unit moves), the cells where it can stop (not the one it stands on)
// written into the path grid, and each of them flagged in the map cell's byte beside the AI state, so that the
// classification marks them reachable (state 3). A unit that cannot move reaches nothing.
#include "ai/cells/move_range.h"

#include "data/ai/ai_services.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/onmap/map_grid.h"
#include "map/movement/move_range.h"
#include "map/movement_layer.h"

#include <algorithm>
#include <span>

int32_t ComputeUnitMoveRange(vela::mt::Coordinator* unit) {
    for (MapCell& cell : GetMapGrid().cells) cell.aiNext = 0;
    if (unit == nullptr || unit->owner == nullptr) return 0;
    ComputeSquadMoveRange(unit->owner, unit);
    const std::span<const MoveRangeListCell> cells = GetStoredMoveCells();
    const std::span<AiPathEntry, kAiPathGridSize> grid = GetPathGrid();
    const size_t count = std::min(cells.size(), grid.size());
    for (size_t i = 0; i < count; ++i) {
        grid[i] = AiPathEntry{static_cast<uint16_t>(cells[i].x), static_cast<uint16_t>(cells[i].y), 0};
        SetCellFollowingByte(cells[i].x, cells[i].y, 1);
    }
    return static_cast<int32_t>(count);
}
