// What the screens of a played road show, for a test that drives the game by its key file: each time a lockstep
// frame waits for the next line, one debug trace line "PROBE <frame> MAIN <state>" followed by the open screen's
// own fields (the protagonist entry's stage, cursors, text input and names; the map's sequence state and turn; the
// map-save dialog and the save flow; the intermission's top menu).
#pragma once
#include <cstdint>

void TraceRoadProbe(uint32_t frame);
