// The operations on one value.
#include "script/unit_parameters.h"

ParameterDelta ComputeParameterDelta(int32_t op, int32_t value, int32_t current, int32_t maximum) {
    // 64-bit products, cut back to 32 bits, so a large value cannot overflow before the division.
    const auto percentOf = [value](int32_t base) {
        return static_cast<int32_t>(static_cast<int64_t>(value) * base / 100);
    };
    switch (op) {
        case kParamOpAdd: return {value, true};
        case kParamOpPercentOfCurrent:
            if (current < 0) return {};
            return {percentOf(current), true};
        case kParamOpPercentOfMaximum:
            if (maximum < 0) return {};
            return {percentOf(maximum), true};
        case kParamOpSet:
            if (current < 0) return {};
            return {value - current, true};
        case kParamOpFill:
            if (current < 0 || maximum < 0) return {};
            return {maximum - current, true};
        default: return {};
    }
}
