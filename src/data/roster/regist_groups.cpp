// The registration manager's group operations, moves between lists, releases and lookups.
#include <array>

#include "data/director/director_of_coordinator.h"
#include "data/forms/shape_change.h"
#include "data/forms/shape_change_ops.h"
#include "data/lists/coordinator_finder.h"
#include "data/roster/regist_manager.h"
#include "data/units/container_of_coordinator.h"

namespace vela::mt {

namespace {

// The unit of `source` for a group member's robot id: matched by robot id and, when the unit has a pilot, its id.
void AppendMembersWithId(const Coordinator* unit, int32_t robotId, CoordinatorListMng& source,
                         CoordinatorListMng& out) {
    const int32_t pilotId = Coordinator::GetPilotId(unit);
    ListCoordIterator it(&source);
    for (Coordinator* member = it.Current(); member != nullptr; member = it.Next()) {
        // The unit itself is skipped because the collecting functions have already put it at the
        // head of `out`.
        if (member == unit || Coordinator::GetRobotId(member) != robotId) continue;
        if (pilotId != -1 && Coordinator::GetPilotId(member) != pilotId) continue;
        // The id list and the shape-change group can name the same robot id; this check keeps a
        // unit from being listed, and counted, twice.
        if (!CoordinatorFinder(&out).Contains(member)) out.Append(member);
    }
}

// Appends the matches of `first` before those of the other ids, so `out` follows the order of the
// id list. Entries of -1 are empty places.
void AppendIdList(const Coordinator* unit, const ShapeChangeIdList& ids, CoordinatorListMng& source,
                  CoordinatorListMng& out) {
    AppendMembersWithId(unit, ids.first, source, out);
    for (int32_t id : ids.ids) {
        if (id != -1) AppendMembersWithId(unit, id, source, out);
    }
}

// Group members of the robot's shape-change group not yet listed and of another robot id.
void AppendShapeGroup(const Coordinator* unit, CoordinatorListMng& source, CoordinatorListMng& out) {
    const int32_t robotId = Coordinator::GetRobotId(unit);
    const ShapeChangeGroup* group = GetGroup(robotId);
    if (group == nullptr) return;
    const ShapeChangeGroup copy = *group;
    // At most three ids are read, whatever the count says.
    for (int32_t i = 0; i < copy.count && i < 3; ++i) {
        if (copy.ids[i] != robotId) AppendMembersWithId(unit, copy.ids[i], source, out);
    }
}

}  // namespace

// Puts the unit first in `out`, then its partners found in `source`. The unit counts even when it
// is not in `source`, so the result holds at least one unit; FindUnitGroupList relies on that.
// Without a robot id it returns false and leaves `out` untouched. `out` and `source` must be
// different lists, since `out` is cleared before `source` is read.
bool CollectLinkedGroup(Coordinator* unit, CoordinatorListMng& out, CoordinatorListMng& source) {
    const int32_t robotId = Coordinator::GetRobotId(unit);
    if (robotId == -1) return false;
    out.Clear();
    out.Append(unit);
    if (source.Count() == 0) return true;
    ShapeChangeIdList ids;
    // The first set that both accepts the id and yields a list is used; when the lookup fails, the
    // next set is tried.
    if (IsPairedRobotIdSet3(robotId) && FindFormList(robotId, ids)) {
        AppendIdList(unit, ids, source, out);
    } else if (IsPairedRobotIdSet1(robotId) && FindPairSet1List(robotId, ids)) {
        AppendIdList(unit, ids, source, out);
    } else if (IsPairedRobotIdSet1Reversed(robotId) && FindPairSet1ReversedList(robotId, ids)) {
        AppendIdList(unit, ids, source, out);
    }
    AppendShapeGroup(unit, source, out);
    return out.Count() != 0;
}

// Stricter than CollectLinkedGroup: an empty `source` or a robot outside pair set 2 gives false,
// and `out` then keeps its former contents.
bool CollectPairSet2Group(Coordinator* unit, CoordinatorListMng& out, CoordinatorListMng& source) {
    const int32_t robotId = Coordinator::GetRobotId(unit);
    ShapeChangeIdList ids;
    if (!IsPairedRobotIdSet2(robotId) || source.Count() == 0 || !FindPairSet2List(robotId, ids)) return false;
    out.Clear();
    out.Append(unit);
    AppendIdList(unit, ids, source, out);
    AppendShapeGroup(unit, source, out);
    return out.Count() != 0;
}

// Takes the group sizes found in the three lists, where 1 means that only the unit itself was
// counted. Returns the list number 1..3 holding the group, 4 when all sizes are 0, and 5 when the
// partners are spread over lists. Examples: 1, 1, 3 gives 3; 2, 3, 1 gives 5; 1, 1, 1 is a tie and
// gives 1, because only a strictly larger count replaces the best.
int32_t ChooseGroupList(int32_t a, int32_t b, int32_t c) {
    const bool consistent = a + b + c == 0 || (a == 1 && b == 1 && c != 0) || (a == 1 && c == 1 && b > 1) ||
                            (b == 1 && c == 1 && a > 1) || (a == b && b == c);
    if (!consistent) return 5;
    const int32_t counts[3] = {a, b, c};
    int32_t best = 0;
    for (int32_t i = 1; i < 3; ++i) {
        if (counts[i] > counts[best]) best = i;
    }
    return counts[best] == 0 ? 4 : best + 1;
}

// A unit without a robot id leaves all three groups empty, which gives 4. For 4 and 5 `out` comes
// back empty.
int32_t FindUnitGroupList(Coordinator* unit, CoordinatorListMng& out, ContainerOfCoordinator& container) {
    std::array<CoordinatorListMng, 3> groups;
    CoordinatorListMng* lists[3] = {container.GetLists(), container.GetSecondList(), container.GetThirdList()};
    for (int i = 0; i < 3; ++i) CollectLinkedGroup(unit, groups[i], *lists[i]);
    const int32_t result = ChooseGroupList(groups[0].Count(), groups[1].Count(), groups[2].Count());
    out.Clear();
    if (result >= 1 && result <= 3) groups[result - 1].CopyTo(out);
    return result;
}

// Looks in `list` for each group member's robot id combined with the pilot id of `unit`, not the
// member's own. It stops at the first miss and leaves the matches so far in `out`. `out` is not
// cleared and its size decides the result, so it must be empty on entry.
bool MatchGroupInList(const Coordinator* unit, CoordinatorListMng& group, CoordinatorListMng& list,
                      CoordinatorListMng& out) {
    const int32_t pilotId = Coordinator::GetPilotId(unit);
    CoordinatorFinder finder(&list);
    ListCoordIterator it(&group);
    for (Coordinator* member = it.Current(); member != nullptr; member = it.Next()) {
        Coordinator* match = finder.FindByRobotAndPilotId(Coordinator::GetRobotId(member), pilotId);
        if (match == nullptr) break;
        out.Append(match);
    }
    return out.Count() == group.Count();
}

bool MoveUnitToThird(ContainerOfCoordinator& container, Coordinator* unit) {
    if (unit == nullptr) return false;
    // The second list is tried only when the move out of the first one fails.
    const bool moved = container.MoveBetweenLists(unit, *container.GetLists(), *container.GetThirdList()) ||
                       container.MoveBetweenLists(unit, *container.GetSecondList(), *container.GetThirdList());
    if (moved) ShapeChangeStateHolder::Instance()->TakeOff(unit);
    return moved;
}

// The reverse of MoveUnitToThird: the unit is registered with the shape-change holder again, and
// only once the move has succeeded.
bool MoveUnitFromThird(ContainerOfCoordinator& container, bool toFirst, Coordinator* unit) {
    if (unit == nullptr) return false;
    CoordinatorListMng& to = toFirst ? *container.GetLists() : *container.GetSecondList();
    if (!container.MoveBetweenLists(unit, *container.GetThirdList(), to)) return false;
    ShapeChangeStateHolder::Instance()->RegisterGroupBase(unit);
    return true;
}

// Stops at the first unit that cannot be moved; units moved before it stay in the third list, so
// false does not mean that nothing changed. An empty list also gives false.
bool MoveUnitsToThird(ContainerOfCoordinator& container, CoordinatorListMng& list) {
    bool all = true;
    ListCoordIterator it(&list);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (!MoveUnitToThird(container, unit)) {
            all = false;
            break;
        }
    }
    return all && list.Count() != 0;
}

// Unlike MoveUnitsToThird, units that are not in `source` are passed over, and one successful move
// is enough for true.
bool MoveListUnitsToThird(ContainerOfCoordinator& container, CoordinatorListMng& list, CoordinatorListMng& source) {
    bool any = false;
    ListCoordIterator it(&list);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (!container.ListContains(source, unit)) continue;
        if (container.MoveBetweenLists(unit, source, *container.GetThirdList())) {
            ShapeChangeStateHolder::Instance()->TakeOff(unit);
            any = true;
        }
    }
    return any;
}

bool ReleaseGivenUnit(DirectorOfCoordinator& director, Coordinator* unit) {
    if (unit == nullptr) return false;
    ContainerOfCoordinator* container = director.GetContainer();
    // Both removals must run, so their results are stored before they are tested; joining the
    // calls with || would skip the second. A unit found in neither place is not released.
    const bool fromLists = container != nullptr && container->RemoveEverywhere(unit);
    const bool fromAll = director.RemoveFromAllUnits(unit);
    if (!fromLists && !fromAll) return false;
    director.ReleaseUnit(unit);
    return true;
}

// Releases from the end, so the first n units survive: with four units and n = 1 the fourth, third
// and second go, in that order. n must not be negative, or the loop would not end at the empty
// list. Returns false when there was nothing to release.
bool ReleaseAllBut(DirectorOfCoordinator& director, CoordinatorListMng& list, int32_t n) {
    if (list.Count() <= n) return false;
    while (list.Count() > n) {
        Coordinator* unit = list.Last();
        list.Remove(unit);
        ReleaseGivenUnit(director, unit);
    }
    return true;
}

// False means the list is empty or its first unit has no pilot, and nothing was released. A list
// of one piloted unit gives true.
bool KeepFirstPilotUnit(DirectorOfCoordinator& director, CoordinatorListMng& list) {
    if (list.Count() == 0 || list.First()->pilot == nullptr) return false;
    ReleaseAllBut(director, list, 1);
    return true;
}

void SplitPilotsOfList(DirectorOfCoordinator& director, CoordinatorListMng& list, CoordinatorListMng& out) {
    // The walk uses a copy so that it does not depend on `list` staying unchanged while pilots are
    // detached.
    CoordinatorListMng copy;
    list.CopyTo(copy);
    ListCoordIterator it(&copy);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        // Both ids are read before DetachPilot, because the holder entry is cleared by the pilot
        // the unit had until then.
        const int32_t robotId = Coordinator::GetRobotId(unit);
        const int32_t pilotId = Coordinator::GetPilotId(unit);
        if (Coordinator* split = director.DetachPilot(unit)) out.Append(split);
        if (robotId != -1) ShapeChangeStateHolder::Instance()->ClearPilotOfEntry(robotId, pilotId);
    }
}

// Searches by both ids, then by robot, then by pilot, and each pass covers all three lists before
// the next begins. So a unit with the right robot in list 3 is preferred to one with only the
// right pilot in list 1. Returns the list number, or 4 when nothing matches; `*out` is not written
// then, so the caller must preset it.
int32_t LocateUnitByIds(ContainerOfCoordinator& container, const ChangeRecord& record, Coordinator** out) {
    CoordinatorListMng* lists[3] = {container.GetLists(), container.GetSecondList(), container.GetThirdList()};
    const auto search = [&](auto find) -> int32_t {
        for (int i = 0; i < 3; ++i) {
            CoordinatorFinder finder(lists[i]);
            if (Coordinator* unit = find(finder)) {
                if (out != nullptr) *out = unit;
                return i + 1;
            }
        }
        return 0;
    };
    int32_t found = 0;
    if (record.HasBothIds()) {
        found = search([&](CoordinatorFinder& f) { return f.FindByRobotAndPilotId(record.robotId, record.pilotId); });
    }
    if (found == 0 && record.robotId != -1) {
        found = search([&](CoordinatorFinder& f) { return f.FindByRobotId(record.robotId); });
    }
    if (found == 0 && record.pilotId != -1) {
        found = search([&](CoordinatorFinder& f) { return f.FindByPilotId(record.pilotId); });
    }
    return found == 0 ? 4 : found;
}

Coordinator* CreateAndPlaceUnit(const ChangeRecord& record, DirectorOfCoordinator& director,
                                ContainerOfCoordinator& container) {
    Coordinator* unit = director.CreateUnitFromSpec(record, false);
    if (unit == nullptr) return nullptr;
    if ((record.flags & 1) != 0) {
        container.PlaceInList1(unit);
    } else {
        container.PlaceInList2(unit);
    }
    return unit;
}

// Accepts a robot id match from the container only if it is the single one. With none or several
// it asks the director's full list, and if that is not unique either, it searches the matches for
// pilot id -1, the id used here for having no pilot. The result may be null.
Coordinator* FindUnitForRobotId(int32_t robotId) {
    DirectorOfCoordinator* director = FindDirector();
    if (director == nullptr || director->GetContainer() == nullptr || robotId == -1) return nullptr;
    CoordinatorListMng found;
    director->GetContainer()->CollectByKey(robotId, found);
    if (found.Count() == 1) return found.First();
    CoordinatorListMng all;
    CoordinatorFinder(&director->GetCoordinatorList()).CollectByRobotId(robotId, all);
    if (all.Count() == 1) return all.First();
    return CoordinatorFinder(&all).FindByRobotAndPilotId(robotId, -1);
}

bool ChangePairedRobot(int32_t robotId) {
    ShapeChangeIdList pair;
    if (!IsPairedRobotIdSet1(robotId) || !FindPairSet1List(robotId, pair)) return false;
    ShapeChangeStateHolder* holder = ShapeChangeStateHolder::Instance();
    int32_t partnerInList = -1;
    // Takes the first other id of the pair. With ids 10 and 11 and robotId 10 this is 11; `first`
    // serves only when the list names no other.
    for (int32_t id : pair.ids) {
        if (id != -1 && id != robotId) {
            partnerInList = id;
            break;
        }
    }
    if (partnerInList == -1 && pair.first != robotId) partnerInList = pair.first;
    int32_t m = -1;
    // A parked partner is preferred to the robot itself; when neither is parked there is nothing
    // to change back.
    if (partnerInList != -1 && holder->IsParked(partnerInList)) {
        m = partnerInList;
    } else if (holder->IsParked(robotId)) {
        m = robotId;
    } else {
        return false;
    }
    const int32_t partner = GetPairSet1First(m);
    if (partner == -1) return false;
    Coordinator* mUnit = FindUnitForRobotId(m);
    Coordinator* partnerUnit = FindUnitForRobotId(partner);
    if (mUnit == nullptr || partnerUnit == nullptr || mUnit == partnerUnit) return false;
    const bool result = RecordChangeIfAllowed4(partnerUnit, mUnit);
    // Runs whatever RecordChangeIfAllowed4 returned, while the early returns above leave the robot
    // parked.
    holder->Unpark(m);
    return result;
}

}  // namespace vela::mt
