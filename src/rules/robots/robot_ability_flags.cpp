// The separation command's two tests: the first two fields of the ability record that RefreshRobotAbilityFlags
// fills for the unit's robot (some fixed ability slot present; some listed ability present).
#include "data/separation_data.h"
#include "rules/robots/robot_ability_bits.h"

namespace {

RobotAbilityList RefreshedAbilityRecord(const vela::mt::Coordinator* unit) {
    RobotAbilityList list{};
    if (unit != nullptr && unit->robot != nullptr) RefreshRobotAbilityFlags(unit->robot, list);
    return list;
}

}  // namespace

bool HasRobotAbilityFlagA(const vela::mt::Coordinator* unit) { return RefreshedAbilityRecord(unit).presentCount != 0; }
bool HasRobotAbilityFlagB(const vela::mt::Coordinator* unit) { return RefreshedAbilityRecord(unit).listedCount != 0; }
