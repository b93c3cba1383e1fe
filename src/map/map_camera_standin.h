// Test controls of the map-camera stand-in.
#pragma once
#include <cstdint>

namespace standin {

// The last cell RequestMapCameraMove was given (-1, -1 after a reset) and the cursor's visibility.
struct MapCameraMove {
    int32_t x = -1;
    int32_t y = -1;
    int32_t exact = -1;
};
MapCameraMove LastMapCameraMove();
bool IsMapCursorShown();
void ResetMapCameraRequests();

}  // namespace standin
