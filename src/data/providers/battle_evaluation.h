// The battle calculation's evaluations as the AI asks for them through the data model: a whole battle of two squads,
// one unit's attack, and the units a map-weapon attack of one squad on another would hit.
#pragma once
#include <cstdint>
#include <span>

#include "data/coordinator.h"

namespace rask::mt {
class TagDun;
}

// The value of a battle of the attacker's weapon against the defender, each unit in its squad: the damage its attack
// deals when forced to hit without critical, shield or defensive skill; 0 when the attack cannot be made (a weapon
// the robot does not carry, a unit its squad does not hold, an ability check that fails). No mode changes it.
int32_t EvaluateSquadBattle(rask::mt::TagDun* attackerTag, vela::mt::Coordinator* attacker, RobotObject* robot,
                            const WeaponRecord* weapon, rask::mt::TagDun* defenderTag,
                            vela::mt::Coordinator* defender, RobotObject* defenderRobot, int32_t mode);

// The value of the unit's attack with its robot and weapon on the target, as EvaluateSquadBattle over the units'
// squads; negative when the attack is impossible.
int32_t EvaluateUnitAttack(vela::mt::Coordinator* unit, RobotObject* robot, const WeaponRecord* weapon,
                           vela::mt::Coordinator* target, RobotObject* targetRobot, int32_t mode);

// The target rows of a map-weapon attack of the squad on the target squad: one to four rows, each the unit hit
// there (null for a row without one); the number of rows, 0 when there is no such attack. The calculation has no
// map-weapon evaluation of its own: no rows (docs/unspecified.md).
inline constexpr int32_t kMapWeaponTargetRows = 4;
int32_t ComputeMapWeaponTargetRows(rask::mt::TagDun* tag, rask::mt::TagDun* target, int32_t value,
                                   std::span<vela::mt::Coordinator*, kMapWeaponTargetRows> rows);
