// Test controls of the map-camera stand-in.
#pragma once
#include <cstdint>

namespace standin {

// A camera exists (GetMapCamera not null) while set; setting it also clears what it recorded.
void SetMapCameraPresent(bool present);
int CountMapCameraZoomRequests();
int32_t LastMapCameraZoomKind();

}  // namespace standin
