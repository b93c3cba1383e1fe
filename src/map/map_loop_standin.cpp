// Stand-in: no map is loaded. Entering the map loop only changes the main-sequence state; a frame of it does
// nothing and there is no map view (showing and hiding it are only noted; billboards are placed as given).
#include "map/map_loop.h"
#include "map/map_loop_standin.h"

#include "base/main_sequence_state.h"
#include "base/standin_calls.h"

namespace {

int g_standInMapSequenceState = -1;

}  // namespace

int standin::LastMapSequenceState() { return g_standInMapSequenceState; }
void standin::ResetMapLoopStandIn() { g_standInMapSequenceState = -1; }

int MapLoop(double) { return 0; }

int EnterMapLoop() {
    NoteStandInCall("EnterMapLoop");
    return SetMainSequence(kSeqMapLoop);
}

int SetMapSequenceState(int state, int) {
    g_standInMapSequenceState = state;
    return 0;
}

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
