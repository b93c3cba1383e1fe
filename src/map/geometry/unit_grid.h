// The unit grid: the squad standing on each cell of the map (RebuildUnitGrid and GetUnitGridTag: command_targets.h
// and map_grid.h).
#pragma once
#include <cstdint>
#include <span>

namespace rask::mt {
class TagDun;
}

// Row y of the grid (the squads of cells (0..width - 1, y)), rebuilt first when squads moved; empty off the map.
std::span<rask::mt::TagDun* const> GetUnitGridRow(int32_t y);
// Sets the change-flags bit that makes the next read rebuild the grid.
void MarkUnitGridOutOfDate();
