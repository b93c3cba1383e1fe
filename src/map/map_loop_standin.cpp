// Stand-in: no pending map-view visibility request, no overlay and no camera frame.
#include "map/map_loop.h"

#include "base/standin_calls.h"

void RequestMapViewHidden(bool) {}

int ResetMapOverlays() {
    NoteStandInCall("ResetMapOverlays");
    return 0;
}

void StepMapOverlayColours() {}
void UpdateMapCamera() {}
