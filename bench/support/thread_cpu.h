// The calling thread's CPU time, for the benchmarks that report a share of the 16.67 ms frame budget.
#pragma once
#include <ctime>

inline constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The calling thread's CPU time as the clock of paired rounds (bench/support/paired.h).
struct ThreadCpuClock {
    static double Seconds() { return ThreadCpuSeconds(); }
};
