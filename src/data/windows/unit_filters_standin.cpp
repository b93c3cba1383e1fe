// Stand-in for the windows' unit predicates: only the two that the carrier queries read, as the windows will
// define them.
#include "data/windows/unit_filters.h"

#include "data/crews/pilot_relation.h"
#include "data/squads/tag_registry.h"

bool IsSelectablePlayerUnit(vela::mt::Coordinator* unit) {
    const rask::mt::TagDun* tag = rask::mt::GetUnitOwningTag(unit);
    return tag != nullptr && tag->State().side == 0 && (tag->State().aiBits & 1u) == 0 &&
           !vela::mt::PilotRelationInfo::Instance()->HasLinkedEntry(unit);
}

bool IsSelectablePlayerUnitOnMap(vela::mt::Coordinator* unit) {
    const rask::mt::TagDun* tag = rask::mt::GetUnitOwningTag(unit);
    return IsSelectablePlayerUnit(unit) && tag->State().onMap != 0;
}
