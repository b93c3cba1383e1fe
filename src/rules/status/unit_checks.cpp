#include "rules/status/unit_checks.h"

#include "data/lists/unit_list_mng.h"
#include "data/coordinator.h"
#include "data/unit_motion_state.h"
#include "rules/robots/robot_ability_bits.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/upgrade_accessors.h"

namespace {

bool HasRobotAndPilotData(const vela::mt::Coordinator* unit) {
    return unit != nullptr && unit->robot != nullptr && unit->robot->data != nullptr && unit->pilot != nullptr;
}

bool TestUnitAbilityBit(const vela::mt::Coordinator* unit, int32_t bit) {
    return HasRobotAndPilotData(unit) && unit->robot->data->abilityBits.Test(bit);
}

bool UsableAbilityBit(const RobotObject* robot, const PilotObject* pilot, int32_t bit) {
    return robot != nullptr && robot->data != nullptr && pilot != nullptr && robot->data->abilityBits.Test(bit) &&
           IsRobotAbilityPositionUsable(robot, pilot, bit);
}

}  // namespace

bool HasRobotAbility24(const vela::mt::Coordinator* unit) { return TestUnitAbilityBit(unit, 24); }
bool HasRobotAbility25(const vela::mt::Coordinator* unit) { return TestUnitAbilityBit(unit, 25); }
bool HasRobotAbility34(const vela::mt::Coordinator* unit) { return TestUnitAbilityBit(unit, 34); }

bool HasUnitRobotAbility24(const CoordinatorListMng& units) { return HasRobotAbility24(units.First()); }
bool HasUnitRobotAbility25(const CoordinatorListMng& units) { return HasRobotAbility25(units.First()); }
bool HasUnitRobotAbility34(const CoordinatorListMng& units) { return HasRobotAbility34(units.First()); }

bool CanUseAbility37(const RobotObject* robot, const PilotObject* pilot) { return UsableAbilityBit(robot, pilot, 37); }

bool CanUseAbility56(const vela::mt::Coordinator* unit) {
    return unit != nullptr && UsableAbilityBit(unit->robot, unit->pilot, 56);
}

bool CanUseMotion(const vela::mt::Coordinator* unit, int32_t motion) {
    if (!HasRobotAndPilotData(unit) || unit->robot->definition == nullptr) return false;
    const RobotDefinition& definition = *unit->robot->definition;
    if (definition.motionField == 0 || definition.motionLock != 0) return false;
    return IsSpecialMotionReady(motion, unit->robot);
}

bool CanUseMotion3(const vela::mt::Coordinator* unit) { return CanUseMotion(unit, 3); }
bool CanUseMotion4(const vela::mt::Coordinator* unit) { return CanUseMotion(unit, 4); }
bool CanUseMotion5(const vela::mt::Coordinator* unit) { return CanUseMotion(unit, 5); }
bool CanUseMotion6(const vela::mt::Coordinator* unit) { return CanUseMotion(unit, 6); }

bool IsUnitHpAtOrBelowPercent(const vela::mt::Coordinator* unit, int32_t percent) {
    return unit != nullptr && IsHpAtMostPercent(unit->robot, percent);
}
