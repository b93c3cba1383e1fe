// The map settings of the system window ("Map System"): how pieces are shown, the cursor's move style and move, the
// grid and the pointer sensitivity. The system window that changes them comes later; until then they keep their
// start values.
#pragma once
#include <cstdint>

struct MapSettings {
    uint8_t pieceDisplay = 0;     // 0 normal, 1 by side, 2 zoomed
    uint8_t cursorMoveStyle = 0;  // 0 along the screen, 1 along the map
    uint8_t cursorMove = 0;       // 0 scroll, 1 jump
    uint8_t grid = 1;             // 1 the cell grid is drawn
    int32_t pointerSensitivity = 4;
};

MapSettings& GetMapSettings();
