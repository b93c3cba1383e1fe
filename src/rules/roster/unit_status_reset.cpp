/*
 * Clears ailments from each crew pilot, along with three lock timers per pilot, then from the
 * robot when the unit has one, and runs the linked-unit step after both.
 */
#include "rules/roster/unit_status_reset.h"

#include "data/coordinator.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/status/ailments.h"
#include "rules/units/lock_timers.h"

void ClearUnitAilmentsAndStatus(vela::mt::Coordinator* unit) {
    if (unit == nullptr) return;
    ForEachCrewMember(unit, [](PilotObject* pilot) {
        ClearPilotAilments(pilot);
        ClearLockTimer1(pilot);
        ClearLockTimer2(pilot);
        ClearLockTimer3(pilot);
    });
    if (unit->robot != nullptr) ClearRobotAilments(unit->robot);
    ApplyToLinkedUnits(unit, 0, 0);
}
