// The pulsing alpha of the map's status icons. From a reset the value rises by 3 a frame from 0 to 255, holds 30
// frames, falls by 3 to 32, holds 10 frames and rises again: afterwards it swings between 32 and 255.
#pragma once
#include <cstdint>

struct ColourCycle {
    int32_t value = 0;
    int32_t hold = 0;
    int32_t state = 0;  // 0 rising, 1 holding high, 2 falling, 3 holding low
};

const ColourCycle& GetColourCycle();
// The alpha the pulsing icons use this frame.
int32_t GetColourCycleValue();
void ResetColourCycle();
// One frame of the cycle (StepMapOverlayColours, once per frame of the map loop, steps the program-wide one).
void StepColourCycle(ColourCycle& cycle);
