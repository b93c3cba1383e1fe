/*
 * Answers questions about a unit by following its pointers to robot, pilot and relation entry,
 * with a fixed answer wherever a link is missing.
 */
#include "unitdev/rules/unit_checks.h"

#include "data/crews/pilot_relation.h"
#include "rules/effects/effect_conditions.h"
#include "rules/robots/upgrade_accessors.h"

bool IsSameRobotFamily(const vela::mt::Coordinator* unitA, const vela::mt::Coordinator* unitB) {
    const int32_t a = vela::mt::Coordinator::GetRobotId(unitA);
    const int32_t b = vela::mt::Coordinator::GetRobotId(unitB);
    // Two units without robot both give -1 and would otherwise compare as one family.
    return a != -1 && b != -1 && IdFamily(a) == IdFamily(b);
}

bool IsUnitPilotRelationLinked(const vela::mt::Coordinator* unit) {
    if (unit == nullptr) return false;
    // Settled before the relation table is asked, which is needed only for a unit with a pilot.
    if (unit->pilot == nullptr) return true;
    vela::mt::PilotRelationInfo* relations = vela::mt::PilotRelationInfo::Instance();
    return relations->HasLinkedEntry(unit) || relations->IsLinkedToReserved(unit);
}

bool CanChangePilot(const vela::mt::Coordinator* unit) {
    return unit != nullptr && unit->robot != nullptr && unit->robot->definition != nullptr &&
           unit->robot->definition->robotClass != 0;
}

int32_t GetRobotCurrentEn(const RobotObject* robot) {
    return robot != nullptr && robot->data != nullptr ? robot->data->en : 0;
}
