// The director of units: loads the master data, builds the runtime tables and the unit pools, owns the container,
// and is the one place where units are made from ids or saved records, split, joined, released and purged. Every
// unit it makes stays in its all-units list until it is released.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "data/coordinator.h"
#include "data/roster/change_record.h"

namespace vela::mt {

class ContainerOfCoordinator;

// Bytes of the data-model save image (data/saves/marshal_list_coord.h).
inline constexpr std::size_t kSaveImageSize = 19492;

// A request to the director is a change record (data/roster/change_record.h): kind 0 asks for a new unit, the other
// kinds belong to the registration manager.
using UnitRequest = ChangeRecord;

// The saved unit record (16 bytes, little-endian).
struct SavedUnitRecord {
    int32_t robotId;
    int16_t robotPosition;
    int16_t weaponTablePosition;
    int32_t pilotId;
    int16_t pilotPosition;
    uint16_t groupIndex;  // 0..211; larger = none
};
static_assert(sizeof(SavedUnitRecord) == 16);

class DirectorOfCoordinator {
public:
    // Loads the master data, makes the container, builds the resource tables and the unit pools.
    DirectorOfCoordinator();
    virtual ~DirectorOfCoordinator();

    ContainerOfCoordinator* GetContainer() { return container_.get(); }
    CoordinatorListMng& GetCoordinatorList() { return allUnits_; }

    Coordinator* FindByPilotId(int32_t pilotId);
    Coordinator* FindByRobotId(int32_t robotId);
    Coordinator* FindByRobotAndPilotId(int32_t robotId, int32_t pilotId);
    // A unit without parts in all-units and the unplaced list; null when the pool is empty.
    Coordinator* NewEmptyUnit();
    // Null for both ids -1, for an existing pair unless duplicates are allowed, or when no unit can be made.
    Coordinator* CreateUnitFromSpec(const UnitRequest& request, bool allowDuplicate);
    bool AddUnitFromSpec(const UnitRequest& request, Coordinator** out, bool allowDuplicate);
    bool ExecuteUnitRequest(const UnitRequest& request, Coordinator* unit);
    // Rebuilds the records into list kind 1, 2 or 3; false for another kind, no records, or a unit not made.
    bool RestoreUnitRun(std::span<const SavedUnitRecord> records, int32_t kind);
    // Writes lists 1, 2 and 3 of the container into the data-model save image (data/saves/marshal_list_coord.h):
    // 1 all empty, 2 written, 3 none written.
    int32_t SaveUnitLists(std::span<uint8_t, kSaveImageSize> image);
    // Rebuilds the units of a save image's lists (RestoreUnitRun per list): 11 when it holds none, 12 when a list
    // was rebuilt, 13 when none was.
    int32_t RestoreSavedUnits(std::span<const uint8_t, kSaveImageSize> image);
    // Re-sorts all-units into the order of the units' pool slots.
    void RefreshList();
    // The unit's pilot (robot with its weapon table) moves to a new unit, which joins the unit's placed list.
    Coordinator* DetachPilot(Coordinator* unit);
    Coordinator* DetachRobot(Coordinator* unit);
    void SwapRobots(Coordinator* a, Coordinator* b);
    bool ReleaseUnit(Coordinator* unit);
    bool RemoveFromAllUnits(Coordinator* unit);
    bool ShareGroupRecord(RobotGroupRecord* record, Coordinator* unit);
    void ClearAllOwners();
    // Units without parts leave the container lists and are released; true when anything changed.
    bool PurgeEmptyUnits();
    // Whether the pilot counts as seen after marking it through a temporary unit; false for -1. The pooled pilot
    // part taken for the temporary unit goes back to its pool (a fixed pilot's slot is never pooled).
    bool MarkPilotSeen(int32_t pilotId);

private:
    void EnsureContainer();
    Coordinator* Detach(Coordinator* unit, bool pilot);

    std::unique_ptr<ContainerOfCoordinator> container_;
    int32_t reserved_ = 0;
    CoordinatorListMng allUnits_;
};

// The director of the game manager when one exists; null otherwise (never creates).
DirectorOfCoordinator* FindDirector();
// The main unit list: the first list of the director's container; null without a game.
CoordinatorListMng* FindMainUnitList();

}  // namespace vela::mt
