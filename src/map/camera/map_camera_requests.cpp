// The map sequence's camera requests over the map camera controller; each does nothing while the map has no camera.
#include "map/map_camera.h"

void RequestMapCameraMove(int32_t x, int32_t y, int32_t exact, int32_t stepMode) {
    if (MapCameraCtrl* camera = GetMapCamera()) {
        camera->RequestMove(static_cast<int16_t>(x), static_cast<int16_t>(y), exact, stepMode);
    }
}

int32_t CountPendingCameraRequests() {
    const MapCameraCtrl* camera = GetMapCamera();
    if (camera == nullptr) return 0;
    return camera->QueuedCount() + (camera->serving != 0 ? 1 : 0);
}

bool IsMapCameraRequestPending() { return CountPendingCameraRequests() != 0; }

void SetMapCursorVisible(bool visible) {
    if (MapCameraCtrl* camera = GetMapCamera()) camera->SetCursorVisible(visible);
}
