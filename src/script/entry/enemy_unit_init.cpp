/*
 * Applies the placement's levels to a unit in a fixed order: robot rebuild, pilot runtime, kills,
 * experience, then the two refreshes unless the form is linked. The one-shot marker in
 * g_linkedMarker can force the linked form for the next call.
 */
#include "script/entry/enemy_unit_init.h"

#include <algorithm>

#include "data/coordinator.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_values.h"
#include "rules/roster/unit_transfers.h"

namespace {

bool g_linkedMarker = false;

bool TakeLinkedMarker() {
    const bool raised = g_linkedMarker;
    g_linkedMarker = false;
    return raised;
}

}  // namespace

void SetGameModeLinkedMarker() { g_linkedMarker = true; }

void InitEnemyUnit(const EnemyUnitInit& init, vela::mt::Coordinator* unit) {
    // The marker is taken first, so it is used up even when the flag is set or the unit is null.
    const bool linked = TakeLinkedMarker() || (init.flags & kEnemyInitLinked) != 0;
    if (unit == nullptr) return;
    if (unit->robot != nullptr) {
        RebuildRobotAtUpgradeLevel(unit, init.robotLevel, init.upgradeLevel, (init.flags & kEnemyInitNotHard) != 0,
                                   true);
    }
    PilotObject* pilot = unit->pilot;
    if (pilot != nullptr && pilot->data != nullptr) {
        RebuildPilotRuntime(pilot);
        AddKillCount(pilot, static_cast<uint16_t>(std::clamp(init.killBonus, 0, 65535)), 0);
        // Level 5 gives 4 x kExpPerLevel; level 0 or below gives 0.
        SetPilotExp(pilot, init.pilotLevel > 0 ? (init.pilotLevel - 1) * kExpPerLevel : 0);
    }
    if (linked) return;
    if (pilot != nullptr) RefreshPilotFromDefinition(pilot, kRefreshAll);
    RecomputeParameters(unit, kRecomputeAll);
}
