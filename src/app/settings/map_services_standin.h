// Test control of the map-services stand-in.
#pragma once
#include <cstdint>

namespace standin {

// The quick-action options the stand-in answers (both 0 at start).
void SetMapActionOptions(uint8_t onUnit, uint8_t onEmptyCell);

}  // namespace standin
