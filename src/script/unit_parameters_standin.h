// Control of the unit parameter stand-in (unit_parameters_standin.cpp) for tests.
#pragma once
#include <cstdint>
#include <vector>

namespace standin {

struct ParameterCall {
    int32_t what = 0;  // kCallMotions
    int32_t kind = 0;
    int32_t op = 0;
    int32_t value = 0;
};
enum ParameterCallKind : int32_t { kCallMotions };

// The special-motion links asked for, in order.
const std::vector<ParameterCall>& ParameterCalls();
void ResetParameterCalls();

}  // namespace standin
