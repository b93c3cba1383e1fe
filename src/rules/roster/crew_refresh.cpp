/*
 * Clears a unit's ailments, status and the crew's active spirits, then recomputes last so that the
 * new values are built on the cleared state.
 */
#include "rules/roster/crew_refresh.h"

#include "data/coordinator.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_values.h"
#include "rules/roster/unit_status_reset.h"

void RefreshCrew(vela::mt::Coordinator* unit) {
    if (unit == nullptr) return;
    ClearUnitAilmentsAndStatus(unit);
    ForEachCrewMember(unit, [](PilotObject* member) {
        if (member->data != nullptr) member->data->activeSpiritFlags = 0;
    });
    RecomputeParameters(unit, kRecomputeAll);
}
