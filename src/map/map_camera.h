// The map camera as the rest of the program reaches it: the controller, the lens and matrices, and the map
// sequence's camera requests.
#pragma once
#include <cstdint>

#include "map/camera/map_camera_ctrl.h"
#include "map/camera/map_camera_matrices.h"

namespace vela::mt {
class Coordinator;
}

// Asks the camera to move to a map cell (exact centre or not, step mode): MapCameraCtrl::RequestMove and its
// answer. Without a camera nothing is posted and the step mode comes back unchanged.
int32_t RequestMapCameraMove(int32_t x, int32_t y, int32_t exact, int32_t stepMode);
// The same for the cell of the unit's squad, or of its carrier's squad while the squad is aboard; nothing for a
// null unit, a unit without squad or without a camera.
void RequestCameraMoveToUnit(vela::mt::Coordinator* unit, int32_t exact, int32_t stepMode);
// The camera requests queued, plus 1 while one is being served (0 without a camera).
int32_t CountPendingCameraRequests();
// Whether a camera request is queued or being served (false without a camera).
bool IsMapCameraRequestPending();
// Shows or hides the map cursor: MapCameraCtrl::SetCursorVisible.
void SetMapCursorVisible(bool visible);
