// The owning-squad links of the units, rebuilt from the squads' slots.
#include "data/crews/pilot_relation.h"
#include "data/director/director_of_coordinator.h"
#include "data/forms/shape_change.h"
#include "data/squads/tag_dun.h"

namespace rask::mt {

bool RebuildPartyLayer(const std::vector<TagDun*>& tags) {
    if (tags.empty()) return false;
    vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector();
    std::vector<vela::mt::Coordinator*> mains;
    for (TagDun* tag : tags) {
        vela::mt::Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
        if (unit == nullptr) continue;
        unit->SetOwnerTag(tag);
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
    }
    return true;
}

}  // namespace rask::mt

namespace vela::mt {

void AttachSubUnitsToTag(Coordinator* unit, CoordinatorListMng& list) {
    if (unit == nullptr) return;
    const PilotRelationInfo* relations = PilotRelationInfo::Instance();
    const PilotRelationEntry* main = relations->FindMainByIds(Coordinator::GetPilotId(unit), Coordinator::GetRobotId(unit));
    if (main == nullptr) return;
    // The crew: the pilots of the entries chained after the main entry.
    int32_t steps = 0;
    for (const PilotRelationEntry* entry = relations->NextInChain(main);
         entry != nullptr && entry != main && steps < PilotRelationInfo::kEntryCount;
         entry = relations->NextInChain(entry), ++steps) {
        CoordinatorListMng copy;
        list.CopyTo(copy);
        copy.SetCursor(-1);
        while (Coordinator* other = copy.Next()) {
            if (other != unit && Coordinator::GetPilotId(other) == entry->pilotId) other->SetOwnerTag(unit->owner);
        }
    }
}

}  // namespace vela::mt
