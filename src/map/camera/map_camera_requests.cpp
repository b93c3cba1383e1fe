// The map sequence's camera requests over the map camera controller; each does nothing while the map has no camera.
#include "map/map_camera.h"

#include "data/squads/carriers.h"
#include "data/squads/tag_registry.h"
#include "draw2d/providers/map_loop.h"
#include "map/view/map_view.h"

int32_t RequestMapCameraMove(int32_t x, int32_t y, int32_t exact, int32_t stepMode) {
    MapCameraCtrl* camera = GetMapCamera();
    if (camera == nullptr) return stepMode;
    return camera->RequestMove(static_cast<int16_t>(x), static_cast<int16_t>(y), exact, stepMode);
}

void RequestCameraMoveToUnit(vela::mt::Coordinator* unit, int32_t exact, int32_t stepMode) {
    MapCameraCtrl* camera = GetMapCamera();
    if (unit == nullptr || camera == nullptr) return;
    rask::mt::TagDun* tag = rask::mt::GetUnitOwningTag(unit);
    if (tag == nullptr) return;
    // An aboard squad stands where its carrier's squad stands.
    if (rask::mt::TagDun* carrier = rask::mt::FindCarrierTagOfTag(tag)) tag = carrier;
    camera->RequestMove(tag->State().x, tag->State().y, exact, stepMode);
}

int32_t CountPendingCameraRequests() {
    const MapCameraCtrl* camera = GetMapCamera();
    // A map view that is there but hidden does not step its camera: nothing is left to wait for (the simplified
    // battle display, which runs after the battle preparation hid the view, waits on this).
    if (camera == nullptr || (HasMapView() && mapview::IsMapViewHidden())) return 0;
    return camera->QueuedCount() + (camera->serving != 0 ? 1 : 0);
}

bool IsMapCameraRequestPending() { return CountPendingCameraRequests() != 0; }

void SetMapCursorVisible(bool visible) {
    if (MapCameraCtrl* camera = GetMapCamera()) camera->SetCursorVisible(visible);
}
