// The owning-squad links of the units, rebuilt from the squads' slots.
#include "data/crews/pilot_relation.h"
#include "data/director/director_of_coordinator.h"
#include "data/forms/shape_change.h"
#include "data/forms/shape_change_catalogue.h"
#include "data/forms/shape_change_ops.h"
#include "data/squads/tag_dun.h"

namespace rask::mt {

// Works in two stages, because the later loops read unit->owner: each squad's slot unit first
// takes its tag, then that owner is passed on to the crew's units and to the other forms. Null
// tags and empty slots are skipped. Without a director there is no unit list to search, so only
// the slot units get an owner, and the result is still true.
bool RebuildPartyLayer(std::span<TagDun* const> tags) {
    if (tags.empty()) return false;
    vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector();
    if (director != nullptr) director->RefreshList();
    std::vector<vela::mt::Coordinator*> mains;
    std::vector<vela::mt::Coordinator*> shapeChangers;
    for (TagDun* tag : tags) {
        vela::mt::Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
        if (unit == nullptr) continue;
        unit->SetOwnerTag(tag);
        // A unit may enter both lists, since the two tests are independent.
        if (vela::mt::IsShapeChangeRobot(vela::mt::Coordinator::GetRobotId(unit))) shapeChangers.push_back(unit);
        const auto* relations = vela::mt::PilotRelationInfo::Instance();
        if (relations->FindMainByIds(vela::mt::Coordinator::GetPilotId(unit),
                                         vela::mt::Coordinator::GetRobotId(unit)) != nullptr) {
            mains.push_back(unit);
        }
    }
    if (director != nullptr) {
        for (vela::mt::Coordinator* unit : mains) {
            vela::mt::AttachSubUnitsToTag(unit, director->GetCoordinatorList());
        }
        // The other forms of a shape-changing unit belong to its squad as well.
        for (vela::mt::Coordinator* unit : shapeChangers) {
            CoordinatorListMng group;
            vela::mt::CollectShapeChangeGroup(unit, group, director->GetCoordinatorList());
            group.SetCursor(-1);
            while (vela::mt::Coordinator* member = group.Next()) member->SetOwnerTag(unit->owner);
        }
    }
    return true;
}

}  // namespace rask::mt

namespace vela::mt {

// Units are matched by pilot id alone, so every unit in the list with a crew member's pilot takes
// the owner, whatever its robot. The unit itself must already have its owner, as that is the value
// handed on.
void AttachSubUnitsToTag(Coordinator* unit, CoordinatorListMng& list) {
    if (unit == nullptr) return;
    const PilotRelationInfo* relations = PilotRelationInfo::Instance();
    const PilotRelationEntry* main = relations->FindMainByIds(Coordinator::GetPilotId(unit), Coordinator::GetRobotId(unit));
    if (main == nullptr) return;
    // The crew: the pilots of the entries chained after the main entry.
    int32_t steps = 0;
    // The chain may lead back to the main entry: main, A, B, main visits A and B, then stops. The
    // step limit ends a chain that loops without passing the main entry again.
    for (const PilotRelationEntry* entry = relations->NextInChain(main);
         entry != nullptr && entry != main && steps < PilotRelationInfo::kEntryCount;
         entry = relations->NextInChain(entry), ++steps) {
        // The walk moves the copy's cursor, not that of the caller's list.
        CoordinatorListMng copy;
        list.CopyTo(copy);
        copy.SetCursor(-1);
        while (Coordinator* other = copy.Next()) {
            if (other != unit && Coordinator::GetPilotId(other) == entry->pilotId) other->SetOwnerTag(unit->owner);
        }
    }
}

}  // namespace vela::mt
