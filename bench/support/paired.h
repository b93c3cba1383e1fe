// Paired timing for the benchmarks: the project's code and its peers run one after the other on the same data in
// every round, and the result is the median over rounds of each round's time ratio, so that the machine's noise
// (other processes, frequency changes) hits both sides of a ratio alike.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// The clock the rounds read by default: wall time.
struct WallClock {
    static double Seconds() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

// Clock: a type with a static double Seconds(); the benchmarks that count the calling thread's CPU time give one
// that reads it.
template <std::size_t N, typename Clock = WallClock>
class PairedRounds {
public:
    // One round: each body once; the seconds each took are kept. The body that goes first turns with every round,
    // so that no contender always meets the caches the one before it left.
    template <typename... Bodies>
    void Round(Bodies&&... bodies) {
        static_assert(sizeof...(Bodies) == N);
        for (std::size_t k = 0; k < N; ++k) {
            const std::size_t turn = (first_ + k) % N;
            std::size_t i = 0;
            ((i++ == turn ? Time(turn, bodies) : void()), ...);
        }
        first_ = (first_ + 1) % N;
    }

    double MedianSeconds(std::size_t i) const { return Median(seconds_[i]); }
    // Median over rounds of seconds[a] / seconds[b].
    double MedianRatio(std::size_t a, std::size_t b) const {
        std::vector<double> ratios(seconds_[a].size());
        for (std::size_t r = 0; r < ratios.size(); ++r) ratios[r] = seconds_[a][r] / seconds_[b][r];
        return Median(ratios);
    }

private:
    template <typename Body>
    void Time(std::size_t i, Body& body) {
        const double start = Clock::Seconds();
        body();
        benchmark::ClobberMemory();
        seconds_[i].push_back(Clock::Seconds() - start);
    }

    static double Median(std::vector<double> values) {
        if (values.empty()) return 0;
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
        return values[values.size() / 2];
    }

    std::array<std::vector<double>, N> seconds_;
    std::size_t first_ = 0;
};

// Sets "<name>_us" counters (median microseconds of each contender).
template <std::size_t N, typename Clock>
void ReportMicroseconds(benchmark::State& state, const PairedRounds<N, Clock>& rounds,
                        const std::array<const char*, N>& names) {
    for (std::size_t i = 0; i < N; ++i) {
        state.counters[std::string(names[i]) + "_us"] = rounds.MedianSeconds(i) * 1e6;
    }
}

}  // namespace bench
