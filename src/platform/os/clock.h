// Monotonic time sources of the platform layer.
#pragma once
#include <cstdint>

namespace plat::os {

// The tick counter's fixed rate. Tick values are stored in save data (play time), so the rate is the same on every
// machine rather than whatever the hardware counter runs at.
inline constexpr int64_t kTicksPerSecond = 10'000'000;

// Ticks of kTicksPerSecond since an arbitrary start; never decreases.
int64_t QueryTicks();

// Microseconds since an arbitrary start; never decreases.
int64_t MonotonicMicros();

// Milliseconds since an arbitrary start, wrapping at 2^32 like the system's millisecond timer.
uint32_t TickMillis();

// Suspends the calling thread for at least `ms` milliseconds (0 yields).
void SleepMs(uint32_t ms);

}  // namespace plat::os
