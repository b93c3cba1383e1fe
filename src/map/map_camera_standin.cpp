// Stand-in: there is no map camera unless a test asks for one; that one records its zoom requests and finishes
// every move at once. Cell moves and the cursor's visibility are recorded.
#include "map/map_camera.h"
#include "map/map_camera_standin.h"

#include <algorithm>

namespace {

MapCameraCtrl g_standInCamera;
bool g_standInCameraPresent = false;
int32_t g_standInZoomKind = -1;
int g_standInZoomRequests = 0;
standin::MapCameraMove g_standInLastMove;
bool g_standInCursorShown = false;

}  // namespace

void RequestMapCameraMove(int32_t x, int32_t y, int32_t exact, int32_t) { g_standInLastMove = {x, y, exact}; }
bool IsMapCameraRequestPending() { return false; }
void SetMapCursorVisible(bool visible) { g_standInCursorShown = visible; }
bool IsMapCursorVisible() { return g_standInCursorShown; }

void MapCameraCtrl::SetZoom(MapCameraCtrl* camera, int32_t zoom, int32_t kind) {
    if (camera == nullptr) return;
    camera->zoom = std::clamp(zoom, 20480, 65536);
    g_standInZoomKind = kind;
    ++g_standInZoomRequests;
}

bool MapCameraCtrl::IsMoveFinished() const { return (moveFlags & 1u) == 0; }

MapCameraCtrl* GetMapCamera() { return g_standInCameraPresent ? &g_standInCamera : nullptr; }

void standin::SetMapCameraPresent(bool present) {
    g_standInCameraPresent = present;
    g_standInCamera = MapCameraCtrl{};
    g_standInZoomKind = -1;
    g_standInZoomRequests = 0;
}
int standin::CountMapCameraZoomRequests() { return g_standInZoomRequests; }
int32_t standin::LastMapCameraZoomKind() { return g_standInZoomKind; }
standin::MapCameraMove standin::LastMapCameraMove() { return g_standInLastMove; }
bool standin::IsMapCursorShown() { return g_standInCursorShown; }
void standin::ResetMapCameraRequests() {
    g_standInLastMove = MapCameraMove{};
    g_standInCursorShown = false;
}
