// Ten counters that ramp up and down once a frame and give blinking cursors and pulsing highlights their rhythm.
// Fields are 24.8 fixed point (value x 256); readers get whole units.
#pragma once
#include <cstdint>

inline constexpr int kPulseTimerCount = 10;

struct PulseTimer {
    int32_t value;
    int32_t direction;  // 0 stopped, 1 rising, 2 falling
    int32_t endMode;    // at the end of a ramp: 0 bounce, 1 wrap to the other end, 2 stop
    int32_t maximum;
    int32_t minimum;
    int32_t step;
};

// All ten to their start values.
void ResetPulseTimers();
// One frame of every running timer.
void StepPulseTimers();
// Timer n's value in whole units.
int GetPulseTimerValue(int n);
// Timer 7 + i (i 0..2) ramps between the smaller and the larger of a and b; its value is left as it is.
void SetPulseTimerRange(int i, int a, int b);
// Timer n's value to its maximum (or minimum); direction and mode stay.
void RestartPulseTimer(int n, bool toMaximum);
// The whole timer, for tests and diagnostics.
const PulseTimer& GetPulseTimer(int n);
