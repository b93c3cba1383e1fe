// The map camera as the display set-up reaches it.
#pragma once

// When the map camera exists: projection with a field of view of pi/32, near plane 0.1, far plane 10000 and the
// client's aspect ratio. Nothing without a map camera.
void ResetMapCameraProjection();
