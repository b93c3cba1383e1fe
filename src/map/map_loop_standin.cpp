// Stand-in: no pending map-view visibility request and no overlay.
#include "map/map_loop.h"

#include "base/standin_calls.h"

void RequestMapViewHidden(bool) {}

int ResetMapOverlays() {
    NoteStandInCall("ResetMapOverlays");
    return 0;
}

void StepMapOverlayColours() {}
