/*
 * Gathers units from the data model's main, on-map and third lists into a list the caller
 * supplies. Simple rules are tested in the walk itself; others go through CollectUnitsByMask,
 * which can also thin the result to one unit per robot or pilot. That pairing and the collection
 * by side keep marks on the shared robot and pilot records, so one run must finish before another
 * of its kind starts. A returned count covers the whole list, including entries from before the
 * call when the collector does not clear it.
 */
#include "rules/roster/unit_lists.h"

#include <algorithm>
#include <vector>

#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/forms/shape_change_catalogue.h"
#include "data/forms/shape_change_ops.h"
#include "data/lists/coordinator_finder.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/units/container_of_coordinator.h"
#include "rules/roster/unit_finders.h"
#include "rules/roster/unit_masks.h"
#include "rules/unit_container.h"
#include "rules/providers/unit_utilities.h"

using vela::mt::Coordinator;
using vela::mt::ListCoordIterator;

namespace {

// The list is handed out by mutable reference, so the shared fallback is cleared on each miss;
// otherwise a unit appended by one caller would turn up for the next, even for another kind.
CoordinatorListMng& ContainerList(int kind) {
    static CoordinatorListMng empty;
    vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector();
    vela::mt::ContainerOfCoordinator* container = director != nullptr ? director->GetContainer() : nullptr;
    CoordinatorListMng* list = container != nullptr ? container->GetList(kind) : nullptr;
    if (list == nullptr) {
        empty.Clear();
        return empty;
    }
    return *list;
}

// Nothing is cleared here: with two entries already in the list and three matches, the answer is
// 5.
template <class Keep>
int32_t AppendMainUnits(CoordinatorListMng& list, Keep keep) {
    ListCoordIterator it(&GetMainUnitList());
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (keep(unit)) list.Append(unit);
    }
    return list.Count();
}

bool IsCombatPilotUnit(const Coordinator* unit) {
    return unit->pilot != nullptr && unit->pilot->definition != nullptr && unit->pilot->definition->baseStats[0] != 0;
}

// Goes with kMask800, whose bits reject no unit themselves, so this test alone decides who enters
// the pairing.
bool HasKillsOnSide0WithRobot(Coordinator* unit) {
    const PilotData* pilot = unit->pilot != nullptr ? unit->pilot->data : nullptr;
    return pilot != nullptr && pilot->killCount2 != 0 && GetUnitOwnerSide(unit) == 0 && unit->robot != nullptr;
}

}  // namespace

CoordinatorListMng& GetMainUnitList() {
    static CoordinatorListMng empty;
    CoordinatorListMng* main = vela::mt::FindMainUnitList();
    return main != nullptr ? *main : empty;
}
CoordinatorListMng& GetSecondUnitList() { return ContainerList(2); }
CoordinatorListMng& GetThirdUnitList() { return ContainerList(3); }

int CollectContainerUnits(CoordinatorListMng& list) {
    list.Clear();
    GetMainUnitList().CopyTo(list);
    GetThirdUnitList().CopyTo(list);
    return list.Count();
}

Coordinator* FindUnitByRobotId(int32_t robotId) {
    if (robotId == -1) return nullptr;
    return vela::mt::CoordinatorFinder(&GetMainUnitList()).FindByRobotId(robotId);
}

// The two bits make 0x2000001: a state word of 0x2000000 fails, 0x2 passes. CollectByDefaultMask
// needs a record with bit 0 set, so it shares no unit with CollectPresentUnits.
bool PassesGroupFilter(const Coordinator* unit) {
    const RobotGroupRecord* record = unit->GetGroupRecord();
    return record == nullptr || (record->stateWord & ((1u << 0) | (1u << 25))) == 0;
}

int32_t CollectPresentUnits(CoordinatorListMng& list) { return AppendMainUnits(list, PassesGroupFilter); }

int32_t FilterGroupUnits(const CoordinatorListMng& source, CoordinatorListMng& out) {
    source.ForEachInPlace([&out](Coordinator* unit) {
        if (unit != nullptr && PassesGroupFilter(unit)) out.Append(unit);
        return false;
    });
    return out.Count();
}

int32_t CollectByDefaultMask(CoordinatorListMng& list) {
    return AppendMainUnits(list, [](const Coordinator* unit) {
        const RobotGroupRecord* record = unit->GetGroupRecord();
        return record != nullptr && (record->stateWord & 1u) != 0 && UnitMatchesMask(unit, kDefaultListMask);
    });
}

int32_t CollectUnitsOnMapNotAbsent(CoordinatorListMng& list) {
    list.Clear();
    ListCoordIterator it(&vela::mt::GetUnitListOnMap());
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (GetUnitStatusBit20(unit) != 1) list.Append(unit);
    }
    return list.Count();
}

int32_t CollectUnitsSharingRobot(Coordinator* unit, CoordinatorListMng& list, bool combatOnly) {
    if (unit == nullptr) return list.Count();
    if (unit->robot == nullptr) {
        list.Append(unit);
        return list.Count();
    }
    // The pairing below searches and edits its destination. Run straight on the caller's list, it
    // could replace entries that were there before.
    CoordinatorListMng sharing;
    const RobotObject* robot = unit->robot;
    ListCoordIterator it(&GetMainUnitList());
    for (Coordinator* other = it.Current(); other != nullptr; other = it.Next()) {
        if (other->robot == robot) sharing.Append(other);
    }
    CoordinatorListMng distinct;
    // Bit 63 alone rejects no unit and keeps one per pilot record; units without such a record all
    // stay.
    CollectUnitsByMask(sharing, distinct, 1ull << 63, nullptr);
    ListCoordIterator d(&distinct);
    for (Coordinator* other = d.Current(); other != nullptr; other = d.Next()) {
        if (!combatOnly || IsCombatPilotUnit(other)) list.Append(other);
    }
    return list.Count();
}

int32_t CollectShapeChangeCandidateUnits(Coordinator* unit, CoordinatorListMng& list, bool includeSelf) {
    if (unit == nullptr) return list.Count();
    if (includeSelf) list.Append(unit);
    std::vector<vela::mt::ShapeChangeCandidate> candidates;
    vela::mt::ListShapeChangeCandidates(unit, candidates, GetMainUnitList());
    for (const vela::mt::ShapeChangeCandidate& candidate : candidates) {
        if (candidate.kind != 64 && candidate.unit != nullptr) list.Append(candidate.unit);
    }
    return list.Count();
}

int32_t CollectUnitsOnMapBySide(CoordinatorListMng& list, uint16_t sideMask) {
    // Marks from an earlier call must go first. Clearing the main list's robots is enough, because
    // the last step reads marks through that list only.
    ListCoordIterator main(&GetMainUnitList());
    for (Coordinator* unit = main.Current(); unit != nullptr; unit = main.Next()) {
        if (unit->robot != nullptr && unit->robot->data != nullptr) unit->robot->data->listMarkSide = 0;
    }
    ListCoordIterator onMap(&vela::mt::GetUnitListOnMap());
    for (Coordinator* unit = onMap.Current(); unit != nullptr; unit = onMap.Next()) {
        RobotData* robot = unit->robot != nullptr ? unit->robot->data : nullptr;
        if (robot == nullptr) continue;
        // The side sits in bits 2 to 5: status 0xC gives side 3, which a mask of 0x8 admits.
        const int32_t side = robot->status >> 2 & 0xF;
        if (sideMask == 0xFFFF || (sideMask >> side & 1) != 0) robot->listMarkSide = 1;
    }
    // The mark is on the robot, so main-list units that share a marked robot are all taken, in
    // main-list order.
    return AppendMainUnits(list, [](const Coordinator* unit) {
        return unit->robot != nullptr && unit->robot->data != nullptr && unit->robot->data->listMarkSide != 0;
    });
}

int32_t CollectUnitsBySideMask(CoordinatorListMng& list, uint16_t sideMask, bool bySquad) {
    if (!bySquad) return CollectUnitsOnMapBySide(list, sideMask);
    ListCoordIterator it(&vela::mt::GetUnitListOnMap());
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (IsOwnerSideInMask(unit, sideMask)) list.Append(unit);
    }
    return list.Count();
}

int32_t CollectUnitsWithMask800(CoordinatorListMng& list) {
    return CollectUnitsByMask(GetMainUnitList(), list, kMask800, HasKillsOnSide0WithRobot);
}

// For shape-change robots the main-list mask asks for the current form (bits 34, 40, 48), the
// third-list mask for the first member of a set (33, 39, 47). Each call clears the pairing marks
// at its start, so a robot met in the first pass does not count as met in the second.
int32_t CollectUnitsByTwoMasks(CoordinatorListMng& list) {
    CollectUnitsByMask(GetMainUnitList(), list, kMainListPairMask, nullptr);
    return CollectUnitsByMask(GetThirdUnitList(), list, kThirdListPairMask, nullptr);
}

int32_t CollectUnitWithShapeChangeGroup(Coordinator* unit, CoordinatorListMng& list) {
    list.Clear();
    if (unit == nullptr) return 0;
    list.Append(unit);
    vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector();
    if (director == nullptr) return list.Count();
    CoordinatorListMng group;
    vela::mt::CollectShapeChangeGroup(unit, group, director->GetCoordinatorList());
    vela::mt::CoordinatorFinder main(&GetMainUnitList());
    ListCoordIterator it(&group);
    for (Coordinator* member = it.Current(); member != nullptr; member = it.Next()) {
        if (member->robot == nullptr) continue;
        CoordinatorListMng same;
        main.CollectByRobotId(Coordinator::GetRobotId(member), same);
        ListCoordIterator s(&same);
        for (Coordinator* other = s.Current(); other != nullptr; other = s.Next()) {
            // A unit can come up through several group members, and the starting unit through its
            // own robot, so the list is searched before each append.
            if (!vela::mt::CoordinatorFinder(&list).Contains(other)) list.Append(other);
        }
    }
    return list.Count();
}

namespace {

bool IsFixedRobotOrNone(const Coordinator* unit) {
    return unit->robot == nullptr ||
           (unit->robot->definition != nullptr && (unit->robot->definition->flags >> 36 & 1) != 0);
}

bool IsFixedPilotOrNone(const Coordinator* unit) {
    return unit->pilot == nullptr ||
           (unit->pilot->definition != nullptr && (unit->pilot->definition->flags & 0x80000) != 0);
}

// The squad's kind matters only for an owner missing from the all-tags list; a listed owner passes
// even with kind 4.
bool IsShownPilotOutsideKind4(Coordinator* unit) {
    if (const PilotData* pilot = PilotRecordOf(unit); pilot != nullptr && (pilot->lockFlags >> 23 & 1) != 0) {
        return false;
    }
    rask::mt::TagDun* owner = unit->owner;
    if (owner == nullptr) return true;
    const rask::mt::TagSnapshot all = rask::mt::TagsInList(rask::mt::AllTagList());
    if (std::find(all.begin(), all.end(), owner) != all.end()) return true;
    return owner->State().kind != 4;
}

// Pilot ids whose units CollectPlayerUnits leaves out, ended by -1. The content lists none yet.
constexpr int32_t kExcludedPlayerPilotIds[] = {-1};

bool HasExcludedPlayerPilot(const Coordinator* unit) {
    return IsIdInList(kExcludedPlayerPilotIds, Coordinator::GetPilotId(unit));
}

// HasRobotAndPilot comes first because the later tests read through the robot pointer without
// checking it.
bool IsPlayerFlyingUnit(Coordinator* unit) {
    if (!unit->HasRobotAndPilot() || unit->robot->definition == nullptr) return false;
    if (unit->owner != nullptr && unit->owner->State().side != 0) return false;
    return unit->robot->definition->value76 != 0;
}

}  // namespace

int32_t CollectSortieCandidates(CoordinatorListMng& list, bool rebuild) {
    if (rebuild) rask::mt::RebuildPartyLists();
    list.Clear();
    return AppendMainUnits(list, IsSortieCandidate);
}

// An owner settles the matter by its side alone. Robot and pilot count only for a unit without
// one, and such a unit passes even when it has neither, since both helpers accept absence.
bool IsSortieCandidate(const Coordinator* unit) {
    if (unit == nullptr) return false;
    if (unit->owner != nullptr) return unit->owner->State().side == 0;
    return IsFixedRobotOrNone(unit) && IsFixedPilotOrNone(unit);
}

// The mask demands a pilot (bit 2) whose definition is fixed and has a non-zero first base stat
// (bit 10). The work runs in local lists, and the caller's list is emptied only at the end.
int32_t CollectFlaggedUnits(CoordinatorListMng& list) {
    CoordinatorListMng candidates;
    CollectSortieCandidates(candidates, true);
    CoordinatorListMng flagged;
    CollectUnitsByMask(candidates, flagged, kFlaggedUnitMask, IsShownPilotOutsideKind4);
    list.Clear();
    flagged.CopyTo(list);
    return list.Count();
}

// The masks differ by 0x200, bit 9, so only the second demands a group record. Neither has bit 62
// or 63, so there is no pairing and bit 11 has no effect.
int32_t CollectPlayerUnits(bool onlyFixed, CoordinatorListMng& list) {
    if (onlyFixed) {
        CollectUnitsByMask(GetMainUnitList(), list, 0x82b, nullptr);
    } else {
        rask::mt::RebuildPartyLists();
        CollectUnitsByMask(GetMainUnitList(), list, 0xa2b, IsPlayerFlyingUnit);
    }
    list.RemoveIf(HasExcludedPlayerPilot);
    return list.Count();
}
