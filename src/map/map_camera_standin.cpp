// Stand-in: the map sequence's camera requests. Cell moves and the cursor's visibility are recorded; no request is
// ever pending.
#include "map/map_camera.h"
#include "map/map_camera_standin.h"

namespace {

standin::MapCameraMove g_standInLastMove;
bool g_standInCursorShown = false;

}  // namespace

void RequestMapCameraMove(int32_t x, int32_t y, int32_t exact, int32_t) { g_standInLastMove = {x, y, exact}; }
bool IsMapCameraRequestPending() { return false; }
void SetMapCursorVisible(bool visible) { g_standInCursorShown = visible; }

standin::MapCameraMove standin::LastMapCameraMove() { return g_standInLastMove; }
bool standin::IsMapCursorShown() { return g_standInCursorShown; }
void standin::ResetMapCameraRequests() {
    g_standInLastMove = MapCameraMove{};
    g_standInCursorShown = false;
}
