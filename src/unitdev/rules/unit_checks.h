// Small tests of a unit and its robot that the unit screens share: robot family, the pilot relation, whether the
// robot takes another pilot, the robot's current EN. False (0) without unit, robot or record. (HP against a percent
// of its maximum is IsUnitHpAtOrBelowPercent in rules/status/unit_checks.h, shared with the battle.)
#pragma once
#include <cstdint>

#include "data/coordinator.h"

// The upper 16 bits of the two robot ids are equal; false when either unit has no robot (id -1).
bool IsSameRobotFamily(const vela::mt::Coordinator* unitA, const vela::mt::Coordinator* unitB);
// True for a unit without pilot; otherwise whether its pilot-relation entry is linked or linked to a reserved seat.
bool IsUnitPilotRelationLinked(const vela::mt::Coordinator* unit);
// The robot definition's pilot-change byte (96) is set: another pilot may board.
bool CanChangePilot(const vela::mt::Coordinator* unit);
// The runtime record's EN (signed 16-bit).
int32_t GetRobotCurrentEn(const RobotObject* robot);
