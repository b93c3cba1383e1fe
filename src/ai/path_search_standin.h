// Test controls of the path-search stand-in.
#pragma once
#include <cstdint>

namespace standin {

// The result cell the path search answers; none after Clear (the default).
void SetPathResultCell(int32_t x, int32_t y);
void ClearPathResultCell();
// The direction it answers between any two cells (255, none, by default).
void SetPathDirection(uint8_t direction);

}  // namespace standin
