/*
 * Keeps unit pointers in an array of five node lists, indexed 0 to 4 where GetList counts 1 to 5.
 * A new unit can wait in the unplaced list until a PlaceInList method appends it to a placed list
 * and then takes it off the unplaced one. Searches go through FindInLookupOrder, which wraps one
 * list at a time in a CoordinatorFinder and stops at the first hit. The bulk operations call the
 * list's own method over a range of indices and merge the answers.
 */
#include "data/units/container_of_coordinator.h"

#include "data/lists/coordinator_finder.h"
#include "data/lists/list_algebra.h"

namespace vela::mt {

namespace {

// Zero-based, so GetList(4) is this list. Loops that stop below 3 leave it out; those that stop
// below 4 include it.
constexpr int kUnplaced = 3;
// Id lookups prefer list 3, then 2, 1 and the unplaced list.
constexpr int kLookupOrder[] = {2, 1, 0, 3};

}  // namespace

ContainerOfCoordinator::ContainerOfCoordinator() : lists_(std::make_unique<std::array<CoordinatorListMng, 5>>()) {}

ContainerOfCoordinator::~ContainerOfCoordinator() {
    // Lists 5 to 1 give their nodes back.
    for (int i = 4; i >= 0; --i) lists_->at(i).Clear();
}

CoordinatorListMng* ContainerOfCoordinator::GetList(int kind) {
    return kind >= 1 && kind <= 5 ? &lists_->at(kind - 1) : nullptr;
}

bool ContainerOfCoordinator::AddUnplaced(Coordinator* unit) {
    return unit != nullptr && lists_->at(kUnplaced).Append(unit);
}

bool ContainerOfCoordinator::RemoveUnplaced(Coordinator* unit) {
    return unit != nullptr && lists_->at(kUnplaced).Remove(unit);
}

// `unit` itself is not tested: if it already stands in that list it is appended again, and an
// entry in the unplaced list stays.
bool ContainerOfCoordinator::AddBesides(Coordinator* unit, const Coordinator* other) {
    if (unit == nullptr || other == nullptr) return false;
    CoordinatorListMng* list = FindListOf(other);
    if (list == nullptr || list == &lists_->at(kUnplaced)) return false;
    return list->Append(unit);
}

bool ContainerOfCoordinator::PlaceIn(CoordinatorListMng& list, Coordinator* unit, bool once) {
    if (unit == nullptr) return false;
    if (!once || !ListContains(list, unit)) list.Append(unit);
    // Covers both a failed Append and, with `once`, a unit that was already there. With a list of
    // A, B, placing B again succeeds, while placing A returns false and leaves A in the unplaced
    // list.
    if (list.Last() != unit) return false;
    lists_->at(kUnplaced).Remove(unit);
    return true;
}

bool ContainerOfCoordinator::PlaceInList1(Coordinator* unit) { return PlaceIn(lists_->at(0), unit, true); }
bool ContainerOfCoordinator::PlaceInList2(Coordinator* unit) { return PlaceIn(lists_->at(1), unit, true); }
bool ContainerOfCoordinator::PlaceInList3(Coordinator* unit) { return PlaceIn(lists_->at(2), unit, false); }

bool ContainerOfCoordinator::MoveBetweenLists(Coordinator* unit, CoordinatorListMng& from, CoordinatorListMng& to) {
    if (unit == nullptr || &from == &to) return false;
    // Removal comes first, so a unit that `from` does not hold is never added to `to`.
    if (!from.Remove(unit)) return false;
    return to.Append(unit);
}

CoordinatorListMng* ContainerOfCoordinator::FindListOf(const Coordinator* unit) {
    if (unit == nullptr) return nullptr;
    for (int i = 0; i < 4; ++i) {
        if (ListContains(lists_->at(i), unit)) return &lists_->at(i);
    }
    return nullptr;
}

bool ContainerOfCoordinator::ListContains(const CoordinatorListMng& list, const Coordinator* unit) const {
    return ListHoldsUnit(list, unit);
}

bool ContainerOfCoordinator::ContainsInFirstList(const Coordinator* unit) const {
    return ListContains(lists_->at(0), unit);
}

bool ContainerOfCoordinator::ContainsInThirdList(const Coordinator* unit) const {
    return ListContains(lists_->at(2), unit);
}

// `find` gets a finder for one list, and null from it means go on. A match in both list 1 and list
// 3 is therefore answered from list 3.
template <class Find>
Coordinator* ContainerOfCoordinator::FindInLookupOrder(Find find) {
    for (int i : kLookupOrder) {
        if (Coordinator* unit = find(CoordinatorFinder(&lists_->at(i)))) return unit;
    }
    return nullptr;
}

Coordinator* ContainerOfCoordinator::FindByRobotAndPilotId(int32_t robotId, int32_t pilotId) {
    return FindInLookupOrder(
        [=](const CoordinatorFinder& finder) { return finder.FindByRobotAndPilotId(robotId, pilotId); });
}

Coordinator* ContainerOfCoordinator::FindMatch(const RobotObject* robot, const PilotObject* pilot,
                                               const WeaponTable* table) {
    return FindInLookupOrder([=](const CoordinatorFinder& finder) { return finder.FindMatch(robot, pilot, table); });
}

// `out` must not be one of lists 1 to 3, because it is cleared before they are read.
bool ContainerOfCoordinator::CollectByPilotId(int32_t pilotId, CoordinatorListMng& out) {
    out.Clear();
    for (int i = 0; i < 3; ++i) CoordinatorFinder(&lists_->at(i)).AppendByPilotId(pilotId, out);
    return !out.IsEmpty();
}

// The key is the robot id; `out` is bound by the same rule as in CollectByPilotId.
bool ContainerOfCoordinator::CollectByKey(int32_t robotId, CoordinatorListMng& out) {
    out.Clear();
    for (int i = 0; i < 3; ++i) CoordinatorFinder(&lists_->at(i)).AppendByRobotId(robotId, out);
    return !out.IsEmpty();
}

bool ContainerOfCoordinator::RemoveEverywhere(Coordinator* unit) {
    if (unit == nullptr) return false;
    bool removed = false;
    // Remove stands left of || so that an earlier success cannot short-circuit it and leave the
    // unit in a later list.
    for (CoordinatorListMng& list : *lists_) removed = list.Remove(unit) || removed;
    return removed;
}

bool ContainerOfCoordinator::KeepFirstSinglePartOwners() {
    bool changed = false;
    // The call comes before `changed` for the same reason as in RemoveEverywhere: a change in one
    // list must not skip the next.
    for (int i = 0; i < 4; ++i) changed = lists_->at(i).KeepFirstSinglePartOwners() || changed;
    return changed;
}

bool ContainerOfCoordinator::DropSharedSingleParts() {
    bool changed = false;
    for (int i = 0; i < 4; ++i) changed = lists_->at(i).DropSharedSingleParts() || changed;
    return changed;
}

bool ContainerOfCoordinator::RemoveEmptyUnits() {
    bool changed = false;
    for (int i = 0; i < 4; ++i) changed = lists_->at(i).RemoveIf(IsEmptyUnit) || changed;
    return changed;
}

}  // namespace vela::mt
