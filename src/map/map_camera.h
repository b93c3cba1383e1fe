// The map camera as the display set-up reaches it.
#pragma once
#include <cstdint>

// When the map camera exists: projection with a field of view of pi/32, near plane 0.1, far plane 10000 and the
// client's aspect ratio. Nothing without a map camera.
void ResetMapCameraProjection();
// Asks the camera to move to a map cell (exact centre or not, step mode).
void RequestMapCameraMove(int32_t x, int32_t y, int32_t exact, int32_t stepMode);
