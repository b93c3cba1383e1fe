// Test controls of the event layer's reserved-cell stand-in.
#pragma once
#include <cstdint>

namespace standin {
// Reserves or frees a cell; the reset frees every cell.
void SetScriptReservedCell(int32_t x, int32_t y, bool reserved);
void ResetScriptReservedCells();
}  // namespace standin
