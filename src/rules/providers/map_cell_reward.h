// The reward value of a map cell: what a player squad that ends its move there can collect.
#pragma once
#include <cstdint>

// The 16-bit reward value of the cell; 0 outside the map.
uint16_t GetMapCellRewardValue(int32_t x, int32_t y);
