/*
 * Derives ticks, microseconds and milliseconds from one monotonic clock, which setting the system
 * time does not move, and offers a sleep that continues after a signal.
 */
#include "platform/os/clock.h"

#include <cerrno>
#include <ctime>
#include <sched.h>

namespace plat::os {

namespace {

int64_t MonotonicNanos() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

int64_t QueryTicks() { return MonotonicNanos() / (1'000'000'000 / kTicksPerSecond); }

int64_t MonotonicMicros() { return MonotonicNanos() / 1000; }

// Wraps to 0 after 2^32 ms, about 49.7 days.
uint32_t TickMillis() { return static_cast<uint32_t>(MonotonicNanos() / 1'000'000); }

void SleepMs(uint32_t ms) {
    if (ms == 0) {
        sched_yield();
        return;
    }
    // Split because nanosleep rejects a nanosecond part of a whole second or more: 1500 ms becomes
    // 1 s and 500'000'000 ns.
    timespec request{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1'000'000};
    timespec remaining{};
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR) request = remaining;
}

}  // namespace plat::os
