// What the screens of a played road show, for a test that drives the game by its key file: each time a lockstep
// frame waits for the next line, one debug trace line "PROBE <frame> MAIN <state>" followed by the open screen's
// own fields (the protagonist entry's stage, cursors, text input and names; the map's sequence state and turn; the
// lead of the player's force; the map-save dialog and the save flow; the intermission's top menu; the title, the
// slot list, the intermission's scenes and the encyclopedia, road_probe_screens.h).
#pragma once
#include <cstdint>

void TraceRoadProbe(uint32_t frame);
