// The map camera as the display set-up reaches it.
#pragma once
#include <cstdint>

// When the map camera exists: projection with a field of view of pi/32, near plane 0.1, far plane 10000 and the
// client's aspect ratio. Nothing without a map camera.
void ResetMapCameraProjection();
// Asks the camera to move to a map cell (exact centre or not, step mode).
void RequestMapCameraMove(int32_t x, int32_t y, int32_t exact, int32_t stepMode);
// Whether a camera request is queued or being served.
bool IsMapCameraRequestPending();
// Shows or hides the map cursor.
void SetMapCursorVisible(bool visible);

// The view x projection of the map view (16 floats row by row; a world point as a row vector times it gives clip
// coordinates, depth 0..1) that drawing, picking and effect billboards share, and the camera's world look-at point.
void GetMapViewProjection(float (&out)[16]);
void GetMapCameraLookAt(float& x, float& y, float& z);
// The projection screen: 1920 x 1080.
inline constexpr float kMapScreenWidth = 1920.0f;
inline constexpr float kMapScreenHeight = 1080.0f;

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
