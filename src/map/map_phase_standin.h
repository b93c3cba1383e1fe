// Test controls of the map-phase stand-in.
#pragma once
#include <cstdint>

namespace standin {
void SetMapPhaseValue(uint8_t value);
// Every cell answers this class (1 after a reset).
void SetMapTerrainClass(int32_t terrainClass);
void ResetMapPhase();
}  // namespace standin
