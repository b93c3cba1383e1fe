// The event layer's per-unit status flags as other layers read them.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

// 1 or 0: bit 20 of the unit's status flags; -1 without unit or for an absent unit (group-record bits 0 or 25).
int32_t GetUnitStatusBit20(const vela::mt::Coordinator* unit);
