// The unit's movement range for the AI: the cells the unit can reach this turn, written into the first entries of
// the path grid (ai_services.h); the number written.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

int32_t ComputeUnitMoveRange(vela::mt::Coordinator* unit);
