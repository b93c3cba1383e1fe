// Stand-in: every unit of the source passes the mask (the call is noted); every robot is in its current form, so
// no linked unit is looked for.
#include "rules/roster/unit_masks.h"

#include "data/coordinator.h"
#include "rules/rule_calls_standin.h"

int32_t CollectUnitsByMask(const CoordinatorListMng& source, CoordinatorListMng& destination, uint64_t,
                           bool (*predicate)(vela::mt::Coordinator* unit)) {
    standin::NoteRuleCall("CollectUnitsByMask");
    vela::mt::ListCoordIterator walk(source);
    for (vela::mt::Coordinator* unit = walk.Current(); unit != nullptr; unit = walk.Next()) {
        if (predicate == nullptr || predicate(unit)) destination.Append(unit);
    }
    return destination.Count();
}

bool CheckLinkedIdsFlag(int32_t robotId) { return robotId != -1; }

vela::mt::Coordinator* FindLinkedUnitByMask(const CoordinatorListMng&, vela::mt::Coordinator*) { return nullptr; }
