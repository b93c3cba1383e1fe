/*
 * Steps a fixed table of counters between a minimum and a maximum, one step per call of
 * StepPulseTimers. Values are held times 256 and shifted back down when read. Changing a range or
 * restarting a timer leaves its direction alone, so the next step carries on from there.
 */
#include "base/pulse_timers.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t kPulseRising = 1;
constexpr int32_t kPulseFalling = 2;
constexpr int32_t kPulseBounce = 0;
constexpr int32_t kPulseWrap = 1;
constexpr int32_t kPulseStop = 2;

// Scales whole units to fixed point: a start value of 64 is stored as 16384, and the maximum of
// 255 as 65280.
constexpr PulseTimer PulseTimerStart(int32_t value, int32_t mode, int32_t minimum, int32_t step) {
    return PulseTimer{value * 256, kPulseRising, mode, 255 * 256, minimum * 256, step * 256};
}

// Value, end mode, minimum and step of timers 0 to 9 (all rising, maximum 255).
constexpr std::array<PulseTimer, kPulseTimerCount> kPulseTimerStart = {
    PulseTimerStart(0, kPulseBounce, 0, 16),
    PulseTimerStart(0, kPulseBounce, 0, 8),
    PulseTimerStart(0, kPulseBounce, 0, 4),
    PulseTimerStart(0, kPulseWrap, 0, 16),
    PulseTimerStart(0, kPulseWrap, 0, 8),
    PulseTimerStart(0, kPulseWrap, 0, 4),
    PulseTimerStart(64, kPulseBounce, 64, 4),
    PulseTimerStart(0, kPulseBounce, 0, 8),
    PulseTimerStart(0, kPulseBounce, 0, 8),
    PulseTimerStart(0, kPulseBounce, 0, 8),
};

std::array<PulseTimer, kPulseTimerCount> g_pulseTimers = kPulseTimerStart;

void StepPulseTimer(PulseTimer& t) {
    if (t.direction == kPulseRising) {
        t.value += t.step;
        // Reaching the maximum exactly does not end the ramp, only passing it does. Timer 0 (step
        // 16) reads 240, would become 256, and bounces to 255 - 16 = 239; falling, it reaches 15,
        // would become -1, and turns to 16.
        if (t.value <= t.maximum) return;
        switch (t.endMode) {
        case kPulseBounce: t.value = t.maximum - t.step; t.direction = kPulseFalling; break;
        case kPulseWrap: t.value = t.minimum; break;
        case kPulseStop: t.value = t.maximum; t.direction = 0; break;
        default: break;
        }
    } else if (t.direction == kPulseFalling) {
        t.value -= t.step;
        if (t.value >= t.minimum) return;
        switch (t.endMode) {
        case kPulseBounce: t.value = t.minimum + t.step; t.direction = kPulseRising; break;
        case kPulseWrap: t.value = t.maximum; break;
        case kPulseStop: t.value = t.minimum; t.direction = 0; break;
        default: break;
        }
    }
}

}  // namespace

void ResetPulseTimers() { g_pulseTimers = kPulseTimerStart; }

void StepPulseTimers() {
    for (PulseTimer& t : g_pulseTimers) StepPulseTimer(t);
}

int GetPulseTimerValue(int n) { return g_pulseTimers[static_cast<std::size_t>(n)].value >> 8; }

// A value left outside the new range is brought back by later steps: rising above the maximum it
// bounces at the next one, falling it steps down into the range.
void SetPulseTimerRange(int i, int a, int b) {
    PulseTimer& t = g_pulseTimers[static_cast<std::size_t>(7 + i)];
    t.maximum = std::max(a, b) * 256;
    t.minimum = std::min(a, b) * 256;
}

// A bouncing timer put at its maximum while still rising passes it on the next step and turns to
// fall from maximum - step.
void RestartPulseTimer(int n, bool toMaximum) {
    PulseTimer& t = g_pulseTimers[static_cast<std::size_t>(n)];
    t.value = toMaximum ? t.maximum : t.minimum;
}

const PulseTimer& GetPulseTimer(int n) { return g_pulseTimers[static_cast<std::size_t>(n)]; }
