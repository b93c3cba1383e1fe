// What a person hands the face-picture service for one draw.
#pragma once
#include <cstdint>

namespace vela::mt {

struct PersonDrawRecord {
    // Base colour from the colour preset: RGB halved while dimmed, alpha limited by the fade-in.
    uint8_t r = 0, g = 0, b = 0, a = 0;
    int32_t personId = -1;
    int32_t faceId = -1;
    // The position's layout rectangle in 1920x1080 pixels (zero without a layout).
    int16_t x = 0, y = 0, width = 0, height = 0;
    // The base alpha, halved unless the person is the active speaker.
    uint8_t opacity = 0;
    // Colour of the person's colour key, -1 for none.
    int32_t colourValue = -1;
    // 1 when the position code is in the left portrait group {0, 5, 10}.
    uint8_t firstGroup = 0;
    int32_t positionCode = -1;
    int32_t frameId = 0;
    // 0 when drawn dimmed, else 1.
    uint8_t lit = 1;
};

}  // namespace vela::mt
