// Packed map positions as scripts pass them: one number x * 65536 + y, read back as x from the high 16 bits (signed)
// and y from the low 16 bits.
#pragma once
#include <cstdint>

struct MapPosition {
    int32_t x = 0;
    int32_t y = 0;
};

constexpr MapPosition UnpackMapPosition(int32_t packed) {
    const auto bits = static_cast<uint32_t>(packed);
    return MapPosition{static_cast<int16_t>(bits >> 16), static_cast<int32_t>(bits & 0xFFFFu)};
}

// Makes the unit the last position command pointed at the visible member of its squad (the effect and cursor
// commands do this before they act).
void ShowLastPositionUnit();

// The cell the cursor goes to to show a pilot (the cursor position table's rule); false when the lookup finds none.
bool FindPilotCursorCell(int32_t pilotId, int32_t& x, int32_t& y, bool& showCursor, bool& fastCamera);
