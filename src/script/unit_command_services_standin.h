// Control of the unit command services stand-in (unit_command_services_standin.cpp) for tests.
#pragma once
#include <cstdint>
#include <vector>

namespace vela::mt {
class Coordinator;
}

namespace standin {

// Runtime-flag answers and noted service calls.
// The answer of TestTagRuntimeFlag for every squad and kind (0 by default), and the kinds it was asked.
void SetTagRuntimeFlagAnswer(int32_t answer);
const std::vector<int32_t>& TagRuntimeFlagKinds();
// Calls of the services that only count: event flags, growth copies, linked units, crew state, placements.
int32_t CountUnitServiceCalls(const char* service);
void ResetUnitCommandServices();

}  // namespace standin
