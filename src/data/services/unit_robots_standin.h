// Test controls of the unit-form stand-in.
#pragma once
#include <vector>

namespace vela::mt {
class Coordinator;
}

namespace standin {
// The units of the last NormaliseUnitRobots call.
std::vector<vela::mt::Coordinator*>& NormalisedUnits();
}  // namespace standin
