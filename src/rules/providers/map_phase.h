// The map phase's state as the unit rules read it.
#pragma once
#include <cstdint>

// 0 during the phase of side group 0, 2 during the other sides' phases, 1 in between.
uint8_t GetMapPhaseValue();
// The terrain class of a map cell (0 water, 1 land, 2 space); 1 outside the map.
int32_t GetMapCellTerrainClass(int32_t x, int32_t y);
