// Test controls of the map-layer stand-in.
#pragma once
#include <cstdint>

namespace standin {
// The cells whose record has kind 2 (none after a reset).
void SetCellKind2(int32_t x, int32_t y, bool on);
void ResetMapLayers();
}  // namespace standin
