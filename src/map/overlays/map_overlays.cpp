/*
 * Clears the status icon words and restarts the colour cycle together.
 */
#include "draw2d/providers/map_loop.h"
#include "map/overlays/colour_cycle.h"
#include "map/overlays/status_icon_words.h"

int ResetMapOverlays() {
    ClearStatusIconWords();
    ResetColourCycle();
    return 0;
}
