#include "rules/pilots/pilot_relations.h"

#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/records/pilot_data.h"
#include "data/records/unit_objects.h"
#include "data/window_queries.h"

namespace {

// The pilot record's status bit that says the pilot has joined the player's forces (JoinPilot sets it, a transfer
// moves it with the record).
constexpr uint8_t kPilotJoinedBit = 0x01;

// The unit's pilot has its runtime record and definition.
bool HasPilotRecords(const vela::mt::Coordinator* unit) {
    return unit != nullptr && unit->pilot != nullptr && unit->pilot->data != nullptr &&
           unit->pilot->definition != nullptr;
}

// The relation table links the unit's pilot to it, directly or through a reserved seat.
bool IsRelationLinked(const vela::mt::Coordinator* unit) {
    vela::mt::PilotRelationInfo* relations = vela::mt::PilotRelationInfo::Instance();
    return relations->HasLinkedEntry(unit) || relations->IsLinkedToReserved(unit);
}

}  // namespace

bool CanUnitUsePilotSkills(const vela::mt::Coordinator* unit) {
    return HasPilotRecords(unit) && (IsPilotDefinitionByte45Clear(unit->pilot) != 0 || IsRelationLinked(unit));
}

bool CanUnitUsePilotSkillsB(const vela::mt::Coordinator* unit) {
    return HasPilotRecords(unit) && IsPilotDefinitionByte45Clear(unit->pilot) != 0 && IsRelationLinked(unit);
}

bool IsPilotUnassigned(const PilotObject* pilot) {
    return pilot != nullptr && pilot->data != nullptr && (pilot->data->status & kPilotJoinedBit) == 0;
}
