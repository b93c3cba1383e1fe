// The auto-advance indicator's state: where it sits, its flags and the period of its running curve. What the player
// sees of auto-advance is the level mark of the message window frame; this state is what the operations of the
// auto-advance object set and what a drawing of the indicator would read.
#pragma once
#include <cstdint>

namespace MtA {

// Where the auto-advance indicator sits, given when it is built.
struct AutoRunIndicatorPlacement {
    float x = 0;
    float y = 0;
    float depth = 0;
    float sweepEnd = 0;
};

// Map events.
AutoRunIndicatorPlacement GetAutoRunIndicatorPlacementA();
// Story demos.
AutoRunIndicatorPlacement GetAutoRunIndicatorPlacementB();

class AutoRunIndicator {
public:
    static constexpr uint32_t kRunning = 1u << 0;
    static constexpr uint32_t kHidden = 1u << 1;
    static constexpr uint32_t kSweepStarted = 1u << 2;
    static constexpr uint32_t kPulseStarted = 1u << 3;
    static constexpr uint32_t kDimmed = 1u << 4;
    // The looping pulse's period, milliseconds.
    static constexpr uint32_t kPulsePeriod = 500;

    explicit AutoRunIndicator(const AutoRunIndicatorPlacement& placement) : placement_(placement) {}

    // The looping pulse: running, pulse started, sweep stopped.
    void StartPulse();
    // The one-shot sweep over `periodMs`: running, sweep started, pulse stopped.
    void StartSweep(uint32_t periodMs);
    // The running curve starts again from time 0.
    void Restart() { time_ = 0; }
    void SetPeriod(uint32_t periodMs) { period_ = periodMs; }
    // The time the indicator is shown at, milliseconds from the start of its curve.
    void Evaluate(uint32_t timeMs) { time_ = timeMs; }

    void SetFlag(uint32_t flag, bool on) { flags_ = on ? flags_ | flag : flags_ & ~flag; }
    bool Has(uint32_t flags) const { return (flags_ & flags) == flags; }
    uint32_t Flags() const { return flags_; }
    uint32_t Period() const { return period_; }
    uint32_t Time() const { return time_; }
    const AutoRunIndicatorPlacement& Placement() const { return placement_; }

private:
    AutoRunIndicatorPlacement placement_;
    uint32_t flags_ = 0;
    uint32_t period_ = 0;
    uint32_t time_ = 0;
};

}  // namespace MtA
