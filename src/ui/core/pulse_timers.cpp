/*
 * Runs a fixed table of timers whose values rise and fall between two limits, as needed for a
 * pulsing highlight. StepPulseTimers moves each timer one step, GetPulseTimerValue reads the
 * result, and the range and restart calls change a single timer between steps. All of them work on
 * one shared array, which ResetPulseTimers puts back to its start values.
 */
#include "ui/core/pulse_timers.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t kRising = 1;
constexpr int32_t kFalling = 2;
constexpr int32_t kBounce = 0;
constexpr int32_t kWrap = 1;
constexpr int32_t kStop = 2;

constexpr PulseTimer Timer(int32_t value, int32_t mode, int32_t minimum, int32_t step) {
    // Values, limits and steps are held times 256, so the table is written in whole units and
    // GetPulseTimerValue shifts the 8 fraction bits away again.
    return PulseTimer{value * 256, kRising, mode, 255 * 256, minimum * 256, step * 256};
}

constexpr std::array<PulseTimer, kPulseTimerCount> kPulseTimerStart = {
    Timer(0, kBounce, 0, 16), Timer(0, kBounce, 0, 8), Timer(0, kBounce, 0, 4),  Timer(0, kWrap, 0, 16),
    Timer(0, kWrap, 0, 8),    Timer(0, kWrap, 0, 4),   Timer(64, kBounce, 64, 4), Timer(0, kBounce, 0, 8),
    Timer(0, kBounce, 0, 8),  Timer(0, kBounce, 0, 8),
};

std::array<PulseTimer, kPulseTimerCount> g_pulseTimers = kPulseTimerStart;

void StepTimer(PulseTimer& t) {
    if (t.direction == kRising) {
        t.value += t.step;
        if (t.value <= t.maximum) return;
        switch (t.endMode) {
        // The turn already counts as a step: timer 0 goes from 240 to 239 instead of 256 and falls
        // from there.
        case kBounce: t.value = t.maximum - t.step; t.direction = kFalling; break;
        case kWrap: t.value = t.minimum; break;
        case kStop: t.value = t.maximum; t.direction = 0; break;
        default: break;
        }
    } else if (t.direction == kFalling) {
        t.value -= t.step;
        if (t.value >= t.minimum) return;
        switch (t.endMode) {
        case kBounce: t.value = t.minimum + t.step; t.direction = kRising; break;
        case kWrap: t.value = t.maximum; break;
        case kStop: t.value = t.minimum; t.direction = 0; break;
        default: break;
        }
    }
}

}  // namespace

void ResetPulseTimers() { g_pulseTimers = kPulseTimerStart; }

void StepPulseTimers() {
    for (PulseTimer& t : g_pulseTimers) StepTimer(t);
}

int GetPulseTimerValue(int n) { return g_pulseTimers[static_cast<std::size_t>(n)].value >> 8; }

void SetPulseTimerRange(int i, int a, int b) {
    PulseTimer& t = g_pulseTimers[static_cast<std::size_t>(7 + i)];
    t.maximum = std::max(a, b) * 256;
    t.minimum = std::min(a, b) * 256;
}

void RestartPulseTimer(int n, bool toMaximum) {
    PulseTimer& t = g_pulseTimers[static_cast<std::size_t>(n)];
    // The direction stays as it was. For a bouncing timer set to its maximum this makes no
    // difference: from 255 with step 4 the next value is 251 either way.
    t.value = toMaximum ? t.maximum : t.minimum;
}

const PulseTimer& GetPulseTimer(int n) { return g_pulseTimers[static_cast<std::size_t>(n)]; }
