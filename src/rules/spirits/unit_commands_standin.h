// Test controls of the unit-command stand-in.
#pragma once
#include <cstdint>
#include <vector>

#include "data/coordinator.h"

namespace standin {
struct UnitCommandCall {
    vela::mt::Coordinator* unit;
    int32_t kind;
};
const std::vector<UnitCommandCall>& UnitCommandCalls();
void ResetUnitCommandCalls();
}  // namespace standin
