// Control of the unit parameter stand-in (unit_parameters_standin.cpp) for tests.
#pragma once
#include <cstdint>
#include <vector>

namespace standin {

struct ParameterCall {
    int32_t what = 0;  // one of the kinds below
    int32_t kind = 0;  // the parameter kind, ailment or spirit
    int32_t op = 0;
    int32_t value = 0;
};
enum ParameterCallKind : int32_t { kCallChange, kCallApplySpirit, kCallClearSpirit, kCallAilment };

// The calls that changed nothing but a note (parameter kinds other than HP and EN, spirits, ailments).
const std::vector<ParameterCall>& ParameterCalls();
void ResetParameterCalls();

}  // namespace standin
