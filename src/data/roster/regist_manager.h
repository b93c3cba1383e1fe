// The registration manager: carries out every structural change of the unit roster. The director wraps a change
// record into the shared request; Execute runs the kind's operation on the container's lists (1, 2, 3 placed, the
// fourth unplaced), and the kind's follow-up rule runs through the roster wrapper's notifications. Requests that
// cannot be carried out answer false and keep what was already done.
#pragma once
#include <cstdint>

#include "data/director/director_of_coordinator.h"

namespace vela::mt {

class ContainerOfCoordinator;

struct RegistRequest {
    int16_t kind = 0;
    const ChangeRecord* record = nullptr;
    Coordinator* unit = nullptr;  // may be null
    DirectorOfCoordinator* director = nullptr;
    ContainerOfCoordinator* container = nullptr;

    // After a successful request: the relation table's bookkeeping, then the shape-change holder's.
    void AfterExecute() const;
};

class RegistManager {
public:
    static RegistManager* Instance();
    static void DestroyInstance();
    virtual ~RegistManager() = default;

    // The shared request, refilled.
    static RegistRequest& MakeRequest(int16_t kind, const ChangeRecord& record, Coordinator* unit,
                                      DirectorOfCoordinator* director, ContainerOfCoordinator* container);
    // Runs the kind's operation; false for a kind outside 0..13 or when it could not be carried out.
    bool Execute(const RegistRequest& request);
    // The request's own finishing step: nothing is left to do here.
    void Finish(const ChangeRecord& record);
};

// Group operations: units whose robots combine move together.
// The unit's linked group taken from `source` (the unit first); false without robot id or for an empty result.
bool CollectLinkedGroup(Coordinator* unit, CoordinatorListMng& out, CoordinatorListMng& source);
bool CollectPairSet2Group(Coordinator* unit, CoordinatorListMng& out, CoordinatorListMng& source);
// The list (1..3) holding the unit's group, its group into `out`; 4 for an empty group, 5 when inconsistent.
int32_t FindUnitGroupList(Coordinator* unit, CoordinatorListMng& out, ContainerOfCoordinator& container);
// The decision of FindUnitGroupList over the group sizes in lists 1, 2 and 3.
int32_t ChooseGroupList(int32_t a, int32_t b, int32_t c);
bool MatchGroupInList(const Coordinator* unit, CoordinatorListMng& group, CoordinatorListMng& list,
                      CoordinatorListMng& out);

// Moves between the container's lists, keeping the shape-change holder in step.
bool MoveUnitToThird(ContainerOfCoordinator& container, Coordinator* unit);
bool MoveUnitFromThird(ContainerOfCoordinator& container, bool toFirst, Coordinator* unit);
bool MoveUnitsToThird(ContainerOfCoordinator& container, CoordinatorListMng& list);
bool MoveListUnitsToThird(ContainerOfCoordinator& container, CoordinatorListMng& list, CoordinatorListMng& source);

// Releases.
bool ReleaseGivenUnit(DirectorOfCoordinator& director, Coordinator* unit);
bool ReleaseAllBut(DirectorOfCoordinator& director, CoordinatorListMng& list, int32_t n);
bool KeepFirstPilotUnit(DirectorOfCoordinator& director, CoordinatorListMng& list);
void SplitPilotsOfList(DirectorOfCoordinator& director, CoordinatorListMng& list, CoordinatorListMng& out);

// 1, 2 or 3: the list in which the record's unit stands (by both ids, then robot id, then pilot id); 4 none.
int32_t LocateUnitByIds(ContainerOfCoordinator& container, const ChangeRecord& record, Coordinator** out);
// A new unit for the record's ids, placed in list 1 (flag bit 0) or list 2.
Coordinator* CreateAndPlaceUnit(const ChangeRecord& record, DirectorOfCoordinator& director,
                                ContainerOfCoordinator& container);
// The unit of lists 1..3 with the robot id: the only one, else the only one of the director's units, else the one
// without pilot.
Coordinator* FindUnitForRobotId(int32_t robotId);
bool ChangePairedRobot(int32_t robotId);

}  // namespace vela::mt
