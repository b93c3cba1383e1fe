// The cells the script layer keeps for itself (the sortie's deployment cells and the like): no unit may end a move
// on one.
#pragma once
#include <cstdint>

// 1 for a cell the script layer has reserved, else 0.
int32_t IsScriptReservedCell(int32_t x, int32_t y);
