/*
 * Keeps one program-wide pulsing value, advanced by StepMapOverlayColours and read through the
 * getters. Each step handles one of four states, which follow one another in a ring.
 */
#include "map/overlays/colour_cycle.h"

#include "draw2d/providers/map_loop.h"

namespace {

constexpr int32_t kCycleStep = 3;
constexpr int32_t kCycleHigh = 255;
constexpr int32_t kCycleLow = 32;
constexpr int32_t kHoldHigh = 30;
constexpr int32_t kHoldLow = 10;

ColourCycle g_colourCycle;

}  // namespace

const ColourCycle& GetColourCycle() { return g_colourCycle; }
int32_t GetColourCycleValue() { return g_colourCycle.value; }
void ResetColourCycle() { g_colourCycle = ColourCycle{}; }

// Both ends are clamped because 223 is not a multiple of 3: falling from 255, step 74 reaches 33
// and step 75 would reach 30, so it stores 32. A full swing takes 75 + 30 + 75 + 10 = 190 steps.
void StepColourCycle(ColourCycle& cycle) {
    switch (cycle.state) {
    case 0:
        cycle.value += kCycleStep;
        if (cycle.value >= kCycleHigh) {
            cycle.value = kCycleHigh;
            cycle.state = 1;
            cycle.hold = kHoldHigh;
        }
        break;
    case 1:
        if (--cycle.hold <= 0) cycle.state = 2;
        break;
    case 2:
        cycle.value -= kCycleStep;
        if (cycle.value <= kCycleLow) {
            cycle.value = kCycleLow;
            cycle.state = 3;
            cycle.hold = kHoldLow;
        }
        break;
    default:
        if (--cycle.hold <= 0) cycle.state = 0;
        break;
    }
}

void StepMapOverlayColours() { StepColourCycle(g_colourCycle); }
