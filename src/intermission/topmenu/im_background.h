// The intermission background: a full-screen quad in one of four colours with the background effect (a private
// copy of effect 15's slot) stepped over it. The main sequence arms it once a frame; the first scene that draws it
// in that frame draws it and later calls of the frame draw nothing.
// Its drawing hooks are declared with the intermission resources (im_resources.h); this header holds what the
// tests read.
#pragma once
#include <cstdint>

// What the tests read: draws made, the colour index of the last one, whether the effect copy is held.
struct ImBackgroundStats {
    int32_t draws = 0;
    int32_t lastColour = -1;
    uint32_t frameCounter = 0;
    uint32_t parity = 0;
    bool effectHeld = false;
};
const ImBackgroundStats& GetImBackgroundStats();
// Drops the effect copy and the counters; the arm byte back to 1 (its start value).
void ResetImBackgroundForTest();
