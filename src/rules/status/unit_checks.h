// One-line unit checks over robot ability bits, special motions and HP against a percent of its maximum, shared by
// the battle, the unit screens, the map lists and the phase rules.
#pragma once
#include <cstdint>

#include "data/coordinator.h"
#include "data/unit_rules.h"

class CoordinatorListMng;

// Robot ability bit 24 (supply), 25 (repair) and 34 (adjacent support); false without robot or pilot.
// The same tests on the first unit of a list; false for an empty list.
bool HasUnitRobotAbility24(const CoordinatorListMng& units);
bool HasUnitRobotAbility25(const CoordinatorListMng& units);
bool HasUnitRobotAbility34(const CoordinatorListMng& units);
// Robot ability bit 37 set and usable by the pilot.
bool CanUseAbility37(const RobotObject* robot, const PilotObject* pilot);
// Robot ability bit 56 set and usable by the unit's pilot (damage x 110 / 100).
bool CanUseAbility56(const vela::mt::Coordinator* unit);
// Special motion n (3..6): the robot is in its id list and the motion is ready, with a non-zero motion field and no
// motion lock on the robot's definition.
bool CanUseMotion(const vela::mt::Coordinator* unit, int32_t motion);
bool CanUseMotion3(const vela::mt::Coordinator* unit);
bool CanUseMotion4(const vela::mt::Coordinator* unit);
bool CanUseMotion5(const vela::mt::Coordinator* unit);
bool CanUseMotion6(const vela::mt::Coordinator* unit);
// HP <= maximum HP x percent / 100 (the division truncating); false without unit, robot or record.
bool IsUnitHpAtOrBelowPercent(const vela::mt::Coordinator* unit, int32_t percent);
