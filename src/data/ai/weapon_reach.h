// Whether a unit's weapon can reach a target from where the unit stands (or from the AI's destination).
#pragma once
#include <cstdint>

namespace vela::mt {

class Coordinator;

// False without unit or squad.
bool CanWeaponReachTarget(Coordinator* unit, int32_t slot, bool fromDestination);

}  // namespace vela::mt
