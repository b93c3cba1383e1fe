// Test control of the map-services stand-in.
#pragma once
#include <cstdint>

namespace standin {

// The map cursor options the stand-in answers (both 0 at start).
void SetMapCursorOptions(uint8_t moveStyle, uint8_t move);
// The quick-action options the stand-in answers (both 0 at start).
void SetMapActionOptions(uint8_t onUnit, uint8_t onEmptyCell);
// The piece-display option the stand-in answers (0 at start).
void SetPieceDisplayOption(uint8_t option);

}  // namespace standin
