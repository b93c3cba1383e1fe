// The map camera as the rest of the program reaches it: the controller, the lens and matrices, and the map
// sequence's camera requests.
#pragma once
#include <cstdint>

#include "map/camera/map_camera_ctrl.h"
#include "map/camera/map_camera_matrices.h"

// Asks the camera to move to a map cell (exact centre or not, step mode): MapCameraCtrl::RequestMove.
void RequestMapCameraMove(int32_t x, int32_t y, int32_t exact, int32_t stepMode);
// The camera requests queued, plus 1 while one is being served (0 without a camera).
int32_t CountPendingCameraRequests();
// Whether a camera request is queued or being served (false without a camera).
bool IsMapCameraRequestPending();
// Shows or hides the map cursor: MapCameraCtrl::SetCursorVisible.
void SetMapCursorVisible(bool visible);
