// The one source of random numbers. It keeps the contract of the classic C runtime generator so that sequences
// are the same everywhere: state = state * 214013 + 2531011, result = (state >> 16) & 0x7FFF, seed 1.
#pragma once
#include <cstdint>

namespace plat::os {

class CrtRandom {
public:
    static constexpr int32_t kMax = 0x7FFF;

    void Seed(uint32_t seed) { state_ = seed; }
    int32_t Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int32_t>((state_ >> 16) & 0x7FFF);
    }
    uint32_t State() const { return state_; }

private:
    uint32_t state_ = 1;
};

// The process-wide generator every caller draws from; tests seed it or replace its state.
CrtRandom& GameRandom();

}  // namespace plat::os
