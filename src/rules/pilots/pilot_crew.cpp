/*
 * Works out who flies a unit and which unit in play a pilot belongs to. ListCrew follows the
 * relation table from the unit's own pilot; FindPilotSubjectInPlay compares a pilot with the squad
 * leads in play, through ListCrew when crew counts too, and PilotContextInPlay turns the match
 * into effect parameters. GetMainUnitOfCrew goes from a unit to its related one.
 */
#include "data/crews/pilot_relation.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/lists/unit_list_mng.h"
#include "rules/pilots/pilot_subject.h"
#include "rules/pilots/pilot_values.h"
#include "rules/unit_container.h"

int32_t ListCrew(const vela::mt::Coordinator* unit, PilotObject* (&out)[kCrewCapacity], bool includeOwn) {
    if (unit == nullptr || unit->pilot == nullptr) return 0;
    int32_t count = 0;
    if (includeOwn) out[count++] = unit->pilot;
    if (unit->robot == nullptr || unit->robot->definition == nullptr) return count;
    vela::mt::PilotRelationInfo* relations = vela::mt::PilotRelationInfo::Instance();
    if (!relations->HasEntry(unit)) return count;
    const int32_t robotId = unit->robot->definition->robotId;
    PilotObject* member = relations->FindRelated(unit->pilot, robotId);
    // The relations may form a ring, so the walk ends on returning to the own pilot, at a missing
    // link or when the buffer is full. With includeOwn the own pilot already takes one place.
    for (int32_t steps = 0; member != nullptr && member != unit->pilot && count < kCrewCapacity &&
                            steps < kCrewCapacity;
         ++steps) {
        out[count++] = member;
        member = relations->FindRelated(member, robotId);
    }
    return count;
}

EffectSubject FindPilotSubjectInPlay(const PilotObject* pilot, bool withCrew) {
    if (pilot == nullptr) return EffectSubject{};
    for (const rask::mt::SquadLead& lead : rask::mt::InPlaySquadLeads()) {
        vela::mt::Coordinator* unit = lead.unit;
        if (unit == nullptr) continue;
        bool carries = unit->pilot == pilot;
        if (!carries && withCrew) {
            PilotObject* crew[kCrewCapacity] = {};
            const int32_t count = ListCrew(unit, crew, false);
            for (int32_t i = 0; i < count && !carries; ++i) carries = crew[i] == pilot;
        }
        // The first matching lead wins, and its tag goes into the result.
        if (carries) return EffectSubject{lead.tag, unit};
    }
    return EffectSubject{};
}

UnitEffectParams* PilotContextInPlay(const PilotObject* pilot, bool withCrew) {
    EffectSubject subject = FindPilotSubjectInPlay(pilot, withCrew);
    return subject.unit != nullptr ? subject.GetEffectParams() : nullptr;
}

vela::mt::Coordinator* GetMainUnitOfCrew(vela::mt::Coordinator* unit) {
    if (unit == nullptr) return nullptr;
    CoordinatorListMng units;
    CollectContainerUnits(units);
    vela::mt::Coordinator* main = vela::mt::PilotRelationInfo::Instance()->FindRelatedCoordinator(unit, units);
    // Without a related unit the unit stands for itself, so only null input gives null.
    return main != nullptr ? main : unit;
}
