/*
 * Supplies the two fixed indicator placements and starts either curve from time 0, each start
 * clearing the other's flag.
 */
#include "dialogue/state/auto_run_indicator.h"

namespace MtA {

AutoRunIndicatorPlacement GetAutoRunIndicatorPlacementA() { return {2168.0f, 2099.0f, 65347.0f, 90.0f}; }
AutoRunIndicatorPlacement GetAutoRunIndicatorPlacementB() { return {2004.0f, 2091.0f, 16776955.0f, 90.0f}; }

void AutoRunIndicator::StartPulse() {
    // The hidden and dimmed flags survive, so a hidden indicator stays hidden.
    flags_ = (flags_ & ~kSweepStarted) | kRunning | kPulseStarted;
    period_ = kPulsePeriod;
    time_ = 0;
}

void AutoRunIndicator::StartSweep(uint32_t periodMs) {
    flags_ = (flags_ & ~kPulseStarted) | kRunning | kSweepStarted;
    period_ = periodMs;
    time_ = 0;
}

}  // namespace MtA
