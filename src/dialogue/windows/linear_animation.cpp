/*
 * Stores a curve as parallel phase and value arrays and interpolates between neighbouring keys. A
 * spec's Build sizes the curve before setting keys, since resizing wipes them and SetKey drops
 * indices beyond the count; Evaluate then only reads.
 */
#include "dialogue/windows/linear_animation.h"

#include <new>

namespace ns_Mt {

bool CLinearAnimation::Resize(int32_t n) {
    keys_.reset();
    values_.reset();
    count_ = 0;
    if (n <= 0) return false;
    keys_.reset(new (std::nothrow) float[static_cast<std::size_t>(n)]());
    values_.reset(new (std::nothrow) float[static_cast<std::size_t>(n)]());
    if (keys_ == nullptr || values_ == nullptr) {
        keys_.reset();
        values_.reset();
        return false;
    }
    count_ = n;
    return true;
}

void CLinearAnimation::SetKey(int32_t index, float phase, float value) {
    if (index < 0 || index >= count_) return;
    keys_[static_cast<std::size_t>(index)] = phase;
    values_[static_cast<std::size_t>(index)] = value;
}

CLinearAnimation::Sample CLinearAnimation::Evaluate(uint32_t t) const {
    if (count_ < 1) return {};
    const std::size_t last = static_cast<std::size_t>(count_ - 1);
    if (!loop_) {
        if (t <= start_) return {true, values_[0], true};
        // Added in 64 bits so that a late start plus the period cannot wrap round and end the
        // curve early.
        if (uint64_t{t} >= uint64_t{start_} + period_) return {true, values_[last], true};
    }
    float phase = 1.0f;
    if (period_ != 0) {
        if (t > start_) {
            phase = static_cast<float>((t - start_) % period_) / static_cast<float>(period_);
        } else {
            // Only a looping curve gets here. It runs backwards from the start: with start 100 and
            // period 250, time 50 gives phase 0.8, and time 100 gives 1.
            phase = 1.0f - static_cast<float>((start_ - t) % period_) / static_cast<float>(period_);
        }
    }
    if (phase < keys_[0]) return {true, values_[0], false};
    std::size_t i = 0;
    while (i < last && keys_[i + 1] <= phase) ++i;
    if (i == last) return {true, values_[last], false};
    // The search stopped with keys_[i] <= phase < keys_[i + 1], so the divisor is above zero even
    // when earlier keys share a phase.
    const float value =
        values_[i] + (values_[i + 1] - values_[i]) / (keys_[i + 1] - keys_[i]) * (phase - keys_[i]);
    return {true, value, false};
}

}  // namespace ns_Mt

bool LinearAnimationSpec::Build(uint32_t start) const {
    if (slot == nullptr) return false;
    if (*slot == nullptr) {
        slot->reset(new (std::nothrow) ns_Mt::CLinearAnimation());
        if (*slot == nullptr) return false;
    }
    ns_Mt::CLinearAnimation& curve = **slot;
    // A failed resize leaves no keys and Build still answers true, so callers compare KeyCount
    // with keyCount.
    curve.Resize(keyCount);
    curve.SetPeriod(period);
    curve.SetLoop(loop);
    curve.SetStart(start);
    for (const LinearAnimationKey& key : keys) curve.SetKey(key.index, key.phase, key.value);
    return true;
}
