// The robot-relation change over the unit rules' shape changes: the change kind between the present unit and the
// unit of the robot id comes from the shape-change catalogue, the change is carried out and recorded as the form
// changes do, and the squad that held the present unit takes the new one in its place.
#include "map/unit_relation.h"

#include "data/coordinator.h"
#include "data/forms/shape_change_catalogue.h"
#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "rules/forms/form_changes.h"
#include "rules/unit_container.h"

namespace {

using vela::mt::Coordinator;

constexpr uint32_t kSquadRepairFlags = 4;

// The change kind of the form changes for a classified change: a form of one set (3), a pair-set-1 change from the
// first member (4) or from the second (5); 0 when the two units are not related.
int32_t ChangeKindBetween(int32_t present, int32_t wanted) {
    switch (vela::mt::ClassifyChange(present, wanted)) {
    case 2: return 3;
    case 16: return 4;
    case 17: return 5;
    default: return 0;
    }
}

}  // namespace

bool TestUnitRelation(Coordinator* unit, int32_t robotId, int32_t flags) {
    if (robotId == -1 || flags < 0) return false;
    const auto changeFlags = static_cast<uint32_t>(flags);
    if (unit == nullptr) return ChangeUnitFormById(robotId, changeFlags);
    Coordinator* wanted = FindUnitByRobotId(robotId);
    if (wanted == nullptr || wanted == unit) return false;
    const int32_t kind = ChangeKindBetween(Coordinator::GetRobotId(unit), robotId);
    if (kind == 0) return false;
    CoordinatorListMng changed;
    if (!ExecuteShapeChange(unit, wanted, kind, changed, changeFlags)) return false;
    if ((changeFlags & kFormChangeTestOnly) != 0) return true;
    if (rask::mt::TagDun* tag = rask::mt::GetUnitOwningTag(unit); tag != nullptr && tag->Unit() == unit) {
        tag->SetSlotUnit(wanted);
    }
    rask::mt::RebuildTagsAndUnits(kSquadRepairFlags);
    return true;
}
