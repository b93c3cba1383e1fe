// The units on the map (the map's unit list) and the terrain height of a map cell, as the squads read them.
#pragma once
#include "data/coordinator.h"

namespace vela::mt {

// Clears `out` and appends the units on the map.
void GetUnitListOnMap(CoordinatorListMng& out);

}  // namespace vela::mt

// The terrain height of a cell (grid value x 0.25); 0 outside the map.
float GetMapCellHeight(int32_t x, int32_t y);
