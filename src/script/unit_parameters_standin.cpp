// Stand-in: the special-motion links after a unit's values change are noted only.
#include "script/unit_parameters.h"
#include "script/unit_parameters_standin.h"

namespace {

std::vector<standin::ParameterCall>& ParameterCallLog() {
    static std::vector<standin::ParameterCall> calls;
    return calls;
}

}  // namespace

namespace standin {
const std::vector<ParameterCall>& ParameterCalls() { return ParameterCallLog(); }
void ResetParameterCalls() { ParameterCallLog().clear(); }
}  // namespace standin

void TriggerMotionsForUnit(vela::mt::Coordinator* /*unit*/) { ParameterCallLog().push_back({standin::kCallMotions, 0, 0, 0}); }
