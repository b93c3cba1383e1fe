// The map camera as the display set-up reaches it.
#pragma once
#include <cstdint>

#include "map/camera/map_camera_matrices.h"

// Asks the camera to move to a map cell (exact centre or not, step mode).
void RequestMapCameraMove(int32_t x, int32_t y, int32_t exact, int32_t stepMode);
// Whether a camera request is queued or being served.
bool IsMapCameraRequestPending();
// Shows or hides the map cursor.
void SetMapCursorVisible(bool visible);
bool IsMapCursorVisible();

// The map camera's controller. Null from GetMapCamera while the map has no camera.
class MapCameraCtrl {
public:
    // Starts a zoom move (zoom clamped to 20480..65536); the effect loader passes kind 2.
    static void SetZoom(MapCameraCtrl* camera, int32_t zoom, int32_t kind);
    // Bit 0 of the camera's move flags is clear.
    bool IsMoveFinished() const;

    uint32_t moveFlags = 0;
    int32_t zoom = 65536;
};
MapCameraCtrl* GetMapCamera();
