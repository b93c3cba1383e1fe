// Control of the unit command services stand-in (unit_command_services_standin.cpp) for tests.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

namespace standin {

// Calls of the services that only count: event flags, growth copies, linked units, crew state, placements.
int32_t CountUnitServiceCalls(const char* service);
void ResetUnitCommandServices();

}  // namespace standin
