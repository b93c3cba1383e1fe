// The terrain height of a map cell, as the squads read it (the units on the map: data/onmap/unit_list_on_map.h).
#pragma once
#include <cstdint>

// The terrain height of a cell (grid value x 0.25); 0 outside the map.
float GetMapCellHeight(int32_t x, int32_t y);
