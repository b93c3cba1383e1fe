// A piecewise-linear curve over one period: ascending key phases in 0..1, a value at each, evaluated at a time in
// milliseconds from its start, once or looping. The message windows slide in along one.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

namespace ns_Mt {

class CLinearAnimation {
public:
    struct Sample {
        bool valid = false;
        float value = 0.0f;
        bool finished = false;
    };

    CLinearAnimation() = default;
    virtual ~CLinearAnimation() = default;

    // n keys, all at phase 0 and value 0; false (and no keys) for n of 0 or less.
    bool Resize(int32_t n);
    // Ignored for an index outside 0..n-1.
    void SetKey(int32_t index, float phase, float value);
    void SetPeriod(uint32_t milliseconds) { period_ = milliseconds; }
    void SetLoop(bool loop) { loop_ = loop; }
    void SetStart(uint32_t milliseconds) { start_ = milliseconds; }

    // The value at time t. Invalid without keys. Without loop, a time at or before the start gives the first value
    // and at or past the end the last, both finished.
    Sample Evaluate(uint32_t t) const;

    int32_t KeyCount() const { return count_; }

private:
    int32_t count_ = 0;
    std::unique_ptr<float[]> keys_;
    std::unique_ptr<float[]> values_;
    bool loop_ = true;
    uint32_t start_ = 0;
    uint32_t period_ = 0;
};

}  // namespace ns_Mt

// The description a curve is (re)built from.
struct LinearAnimationKey {
    int32_t index;
    float phase;
    float value;
};

struct LinearAnimationSpec {
    int32_t keyCount = 0;
    uint32_t period = 0;
    bool loop = false;
    std::span<const LinearAnimationKey> keys;
    // The slot that holds, or will hold, the curve.
    std::unique_ptr<ns_Mt::CLinearAnimation>* slot = nullptr;

    // Creates the curve when the slot is empty, sizes it, sets period, loop and the given start, then the keys
    // (those whose index is outside the key count are skipped). False without a slot.
    bool Build(uint32_t start) const;
};
