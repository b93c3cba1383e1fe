// The unit commands' services that the unit rules provide: a squad's runtime (EX action) flags and the refund of a
// robot's upgrades.
#include "script/unit_command_services.h"

#include "rules/roster/unit_transfers.h"
#include "rules/squads/squad_tension.h"

int32_t TestTagRuntimeFlag(rask::mt::TagDun* tag, int32_t kind) { return IsTagExActionActive(tag, kind) ? 1 : 0; }

int32_t RefundRobotUpgrades(RobotObject* robot, int32_t keepLevels) {
    return GetUpgradeRefund(robot, keepLevels != 0);
}
