#include "data/services/unit_robots.h"

#include <array>
#include <vector>

#include "data/coordinator.h"
#include "data/forms/shape_change.h"
#include "data/forms/shape_change_catalogue.h"
#include "data/lists/list_iterators.h"
#include "data/lists/unit_list_mng.h"
#include "data/unit_rules.h"

namespace {

using vela::mt::Coordinator;
using vela::mt::ShapeChangeIdList;

using RelationList = bool (*)(int32_t, ShapeChangeIdList&);
// Searched in this order.
constexpr std::array<RelationList, 5> kRelations{vela::mt::FindRowList, vela::mt::FindFormList,
                                                 vela::mt::FindPairSet1List, vela::mt::FindPairSet1ReversedList,
                                                 vela::mt::FindPairSet2List};

// The related robot id that the holder marks current; -1 when there is none.
int32_t FindCurrentRelatedRobotId(int32_t robotId) {
    if (robotId == -1) return -1;
    const vela::mt::ShapeChangeStateHolder* holder = vela::mt::ShapeChangeStateHolder::Instance();
    for (RelationList relation : kRelations) {
        ShapeChangeIdList list;
        if (!relation(robotId, list)) continue;
        // The list starts with the id itself; the others follow in the relation's order.
        for (int32_t id : list.ids) {
            if (id != -1 && id != robotId && holder->HasId(id)) return id;
        }
    }
    return -1;
}

}  // namespace

bool NormaliseUnitRobots(CoordinatorListMng& units) {
    // A change rebuilds squads and party lists: walk a copy of the list.
    std::vector<Coordinator*> snapshot;
    vela::mt::ListCoordIterator walk(units);
    for (Coordinator* unit = walk.Current(); unit != nullptr; unit = walk.Next()) snapshot.push_back(unit);
    bool any = false;
    for (Coordinator* unit : snapshot) {
        const int32_t robotId = Coordinator::GetRobotId(unit);
        if (robotId == -1 || CheckLinkedIdsFlag(robotId)) continue;
        if (FindCurrentRelatedRobotId(robotId) == -1) continue;
        ChangeUnitFormById(robotId, 0);
        any = true;
    }
    return any;
}
