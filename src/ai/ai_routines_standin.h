// Test controls of the routines stand-in.
#pragma once
#include <cstdint>

namespace standin {

// The cell PlanMove finds (none after Clear, the default).
void SetPlannedMoveCell(int32_t x, int32_t y);
void ClearPlannedMoveCell();

}  // namespace standin
