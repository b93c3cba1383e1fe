#include "base/standin_calls.h"
#include "map/map_loop.h"
#include "map/overlays/colour_cycle.h"
#include "map/overlays/status_icon_words.h"

int ResetMapOverlays() {
    // Noted so the soft reset's teardown order stays visible to its tests.
    NoteStandInCall("ResetMapOverlays");
    ClearStatusIconWords();
    ResetColourCycle();
    return 0;
}
