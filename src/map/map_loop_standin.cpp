// Stand-in: there is no map view (showing and hiding it are only noted; billboards are placed as given), no overlay
// and no camera frame.
#include "map/map_loop.h"

#include "base/standin_calls.h"

void ShowMapView() { NoteStandInCall("ShowMapView"); }
void HideMapView() { NoteStandInCall("HideMapView"); }
void RequestMapViewHidden(bool) {}
bool HasMapView() { return false; }
void SetMapSpriteReferenceSize(float, float) {}
void BuildMapBillboard(float, float, float, float, float) {}
void PlaceMapBillboardCorner(float x, float y, float z, float& outX, float& outY, float& outZ) {
    outX = x;
    outY = y;
    outZ = z;
}
float GetMapZoomFactor() { return 1.0f; }
void DrawMapView() {}

int ResetMapOverlays() {
    NoteStandInCall("ResetMapOverlays");
    return 0;
}

void StepMapOverlayColours() {}
void UpdateMapCamera() {}
