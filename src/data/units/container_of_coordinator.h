// The director's units in five lists: lists 1, 2 and 3 are the placed groups the save data keeps, list 4 the units
// made but not placed yet, list 5 is touched only by RemoveEverywhere. Lookups by ids search 3, 2, 1, 4; FindListOf
// tests 1, 2, 3, 4; collections run over 1, 2, 3 only. The lists borrow nodes; no unit is made or released here.
#pragma once
#include <array>
#include <memory>

#include "data/coordinator.h"

namespace vela::mt {

class ContainerOfCoordinator {
public:
    ContainerOfCoordinator();
    virtual ~ContainerOfCoordinator();

    CoordinatorListMng* GetLists() { return &lists_->at(0); }
    CoordinatorListMng* GetSecondList() { return &lists_->at(1); }
    CoordinatorListMng* GetThirdList() { return &lists_->at(2); }
    // List 1..5 (tests and the save data's kinds); null outside.
    CoordinatorListMng* GetList(int kind);

    bool AddUnplaced(Coordinator* unit);
    bool RemoveUnplaced(Coordinator* unit);
    // Appends the unit to the placed list that holds `other`; false when other is unplaced or nowhere.
    bool AddBesides(Coordinator* unit, const Coordinator* other);
    // Appends unless the list holds the unit already; leaves the unplaced list when the unit is then the list's
    // last element (true).
    bool PlaceInList1(Coordinator* unit);
    bool PlaceInList2(Coordinator* unit);
    // The same without the presence test: a unit placed twice stands twice.
    bool PlaceInList3(Coordinator* unit);
    // Removes the unit from `from` and, when that list got shorter, appends it to `to`.
    bool MoveBetweenLists(Coordinator* unit, CoordinatorListMng& from, CoordinatorListMng& to);
    // List 1, 2, 3 or 4 holding the unit, tested in this order; null otherwise.
    CoordinatorListMng* FindListOf(const Coordinator* unit);
    bool ListContains(const CoordinatorListMng& list, const Coordinator* unit) const;
    bool ContainsInFirstList(const Coordinator* unit) const;
    bool ContainsInThirdList(const Coordinator* unit) const;
    Coordinator* FindByRobotAndPilotId(int32_t robotId, int32_t pilotId);
    Coordinator* FindMatch(const RobotObject* robot, const PilotObject* pilot, const WeaponTable* table);
    // Clears out and appends the matches of lists 1, 2 and 3 in this order.
    bool CollectByPilotId(int32_t pilotId, CoordinatorListMng& out);
    bool CollectByKey(int32_t robotId, CoordinatorListMng& out);
    // Removes the unit's first occurrence from each of the five lists; true when any got shorter.
    bool RemoveEverywhere(Coordinator* unit);
    // The list operations of the same name over lists 1 to 4.
    bool KeepFirstSinglePartOwners();
    bool DropSharedSingleParts();
    bool RemoveEmptyUnits();

private:
    bool PlaceIn(CoordinatorListMng& list, Coordinator* unit, bool once);
    template <class Find>
    Coordinator* FindInLookupOrder(Find find);

    std::unique_ptr<std::array<CoordinatorListMng, 5>> lists_;
};

}  // namespace vela::mt
