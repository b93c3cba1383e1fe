// Test control of the map cursor's stand-in.
#pragma once
#include <cstdint>

namespace standin {
// The cell that GetMapCursorCell answers (0, 0 at start).
void SetMapCursorCell(int32_t x, int32_t y);
}  // namespace standin
