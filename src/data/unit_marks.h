// Marks and skills of a unit that decide whether it may act on its own.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

bool IsUnitGroupByte12Bit0(const vela::mt::Coordinator* unit);
bool IsUnitTagByte100Set(const vela::mt::Coordinator* unit);
// The level of one of the pilot's skills; 0 without pilot.
int32_t GetUnitPilotSkill(const vela::mt::Coordinator* unit, int32_t key);
