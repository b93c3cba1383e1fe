// What the separation command asks of a unit's robot: the two derived ability bits and the robot data of a
// separation row.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

bool HasRobotAbilityFlagA(const vela::mt::Coordinator* unit);
bool HasRobotAbilityFlagB(const vela::mt::Coordinator* unit);
// The robot data of separation row 13, 14 or 15 for the unit's robot: 11 words (-1 empty) and a type (1, 5 or 2).
// False when the master data holds none.
bool FindSeparationRobotData(int32_t row, vela::mt::Coordinator* unit, int32_t (&words)[11], int32_t& type);
