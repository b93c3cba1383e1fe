/*
 * Makes units out of robot, pilot and weapon-table parts taken from pools and keeps them in two
 * places: the all-units list, which the destructor walks to release them, and a list of the
 * container, which says where a unit is placed. New units start in the unplaced list, while
 * restored ones go straight into list 1, 2 or 3. Change requests run through ExecuteUnitRequest,
 * which hands them to the registration manager and then purges units left without parts. The pools
 * are freed last, since the units are slots in them.
 */
#include "data/director/director_of_coordinator.h"

#include <functional>

#include "data/director/group_records.h"
#include "data/saves/marshal_list_coord.h"
#include "data/providers/director_teardown.h"
#include "data/forms/shape_change.h"
#include "data/master/chunk_file.h"
#include "data/resources/resource_tables.h"
#include "data/roster/regist_manager.h"
#include "data/services/seen_units.h"
#include "data/units/container_of_coordinator.h"
#include "data/units/unit_pools.h"

namespace vela::mt {

namespace {

// A unit of the parts taken for it; when none can be made the parts go back to their pools.
Coordinator* MakeUnitOrGiveBack(RobotObject* robot, PilotObject* pilot, WeaponTable* table) {
    // On success the unit holds the parts; on failure they are already given back here, so callers
    // just return. A part may be null when the request names only a robot or only a pilot.
    Coordinator* unit = CreateUnit(robot, pilot, table);
    if (unit == nullptr) ReleaseUnitParts(robot, pilot, table);
    return unit;
}

}  // namespace

DirectorOfCoordinator::DirectorOfCoordinator() {
    rask::mt::LoadMasterDataFiles();
    container_ = std::make_unique<ContainerOfCoordinator>();
    BuildRobotTables();
    BuildPilotTables();
    BuildWeaponTables();
    InitUnitPools();
}

DirectorOfCoordinator::~DirectorOfCoordinator() {
    OnDirectorTeardown();
    // A cursor of -1 stands before the first element, so the following Next starts at the head of
    // the list.
    allUnits_.SetCursor(-1);
    while (Coordinator* unit = allUnits_.Next()) unit->Release();
    allUnits_.Clear();
    container_.reset();
    FreeUnitPools();
}

// Methods that add or change units call this first; the Find methods do not, and answer null when
// there is no container.
void DirectorOfCoordinator::EnsureContainer() {
    if (container_ == nullptr) container_ = std::make_unique<ContainerOfCoordinator>();
}

Coordinator* DirectorOfCoordinator::FindByPilotId(int32_t pilotId) {
    if (container_ == nullptr) return nullptr;
    CoordinatorListMng found;
    // The result is a unit and not a node of the local list, so it stays usable after that list is
    // gone.
    return container_->CollectByPilotId(pilotId, found) ? found.First() : nullptr;
}

Coordinator* DirectorOfCoordinator::FindByRobotId(int32_t robotId) {
    if (container_ == nullptr) return nullptr;
    CoordinatorListMng found;
    return container_->CollectByKey(robotId, found) ? found.First() : nullptr;
}

Coordinator* DirectorOfCoordinator::FindByRobotAndPilotId(int32_t robotId, int32_t pilotId) {
    return container_ != nullptr ? container_->FindByRobotAndPilotId(robotId, pilotId) : nullptr;
}

// The unit sits in both lists while still empty. A caller must give it a robot or pilot before the
// next PurgeEmptyUnits, which would otherwise release it.
Coordinator* DirectorOfCoordinator::NewEmptyUnit() {
    EnsureContainer();
    Coordinator* unit = AcquireCoordinator();
    if (unit == nullptr) return nullptr;
    unit->robot = nullptr;
    unit->pilot = nullptr;
    allUnits_.Append(unit);
    container_->AddUnplaced(unit);
    return unit;
}

Coordinator* DirectorOfCoordinator::CreateUnitFromSpec(const UnitRequest& request, bool allowDuplicate) {
    if (request.robotId == -1 && request.pilotId == -1) return nullptr;
    EnsureContainer();
    // The test comes before any part is taken, so a refused duplicate has nothing to give back.
    if (!allowDuplicate && container_->FindByRobotAndPilotId(request.robotId, request.pilotId) != nullptr) return nullptr;
    RobotObject* robot = nullptr;
    WeaponTable* table = nullptr;
    PilotObject* pilot = nullptr;
    if (request.robotId != -1) {
        // The robot and its weapon table are taken by the same id. A request with robot id -1 and
        // pilot id 7 leaves both null and yields a pilot-only unit.
        robot = AcquireRobotObject(request.robotId);
        table = AcquireWeaponTable(request.robotId);
    }
    if (request.pilotId != -1) pilot = AcquirePilotObject(request.pilotId);
    Coordinator* unit = MakeUnitOrGiveBack(robot, pilot, table);
    if (unit == nullptr) return nullptr;
    allUnits_.Append(unit);
    container_->AddUnplaced(unit);
    return unit;
}

// Only kind 0 makes a unit and writes `out`; for other kinds, or when creation fails, `out` keeps
// its old value. It is written before the request runs, so it can be set even when the answer is
// false.
bool DirectorOfCoordinator::AddUnitFromSpec(const UnitRequest& request, Coordinator** out, bool allowDuplicate) {
    Coordinator* unit = nullptr;
    if (request.kind == 0) {
        unit = CreateUnitFromSpec(request, allowDuplicate);
        if (unit == nullptr) return false;
        if (out != nullptr) *out = unit;
    }
    return ExecuteUnitRequest(request, unit);
}

bool DirectorOfCoordinator::ExecuteUnitRequest(const UnitRequest& request, Coordinator* unit) {
    EnsureContainer();
    RegistManager* manager = RegistManager::Instance();
    // Kind 1 is prepared before MakeRequest reads the request.
    if (request.kind == 1) request.PreparePairChange();
    const RegistRequest& registration =
        RegistManager::MakeRequest(request.kind, request, unit, this, container_.get());
    bool result = manager->Execute(registration);
    if (result) registration.AfterExecute();
    // These kinds tidy up the container's single-part units whether or not Execute succeeded.
    switch (request.kind) {
    case 3: case 4: case 11: case 12: case 13:
        container_->KeepFirstSinglePartOwners();
        container_->DropSharedSingleParts();
        break;
    default:
        break;
    }
    // Runs after failures too, so a unit stripped of both parts by the request does not linger. A
    // unit pointer held across this call may therefore refer to a released unit.
    PurgeEmptyUnits();
    // Kinds 2, 5 and 10 skip the shape check. A failed check returns before Finish, whereas a
    // failed Execute still reaches Finish and then returns false.
    if (result && request.kind != 2 && request.kind != 5 && request.kind != 10) {
        if (!ShapeChangeStateHolder::Instance()->Validate()) return false;
    }
    manager->Finish(request);
    return result;
}

// Stops at the first record that cannot be made; units built from earlier records stay in the
// lists.
bool DirectorOfCoordinator::RestoreUnitRun(std::span<const SavedUnitRecord> records, int32_t kind) {
    if (kind < 1 || kind > 3 || records.empty()) return false;
    for (const SavedUnitRecord& record : records) {
        EnsureContainer();
        RobotObject* robot = nullptr;
        WeaponTable* table = nullptr;
        PilotObject* pilot = nullptr;
        if (record.robotId != -1) {
            robot = AcquireRobotObjectAt(record.robotId, record.robotPosition);
            table = AcquireWeaponTableAt(record.robotId, record.weaponTablePosition);
        }
        if (record.pilotId != -1) pilot = AcquirePilotObjectAt(record.pilotId, record.pilotPosition);
        Coordinator* unit = MakeUnitOrGiveBack(robot, pilot, table);
        if (unit == nullptr) return false;
        // The index is read back as unsigned 16 bits: 65535 becomes -1 here, turns into 65535
        // again in the lookup, lies beyond the pool and gives null, so the unit has no group.
        unit->SetGroupRecord(GetRobotGroupRecordAt(static_cast<int16_t>(record.groupIndex)));
        allUnits_.Append(unit);
        if (kind == 1) container_->PlaceInList1(unit);
        if (kind == 2) container_->PlaceInList2(unit);
        if (kind == 3) container_->PlaceInList3(unit);
    }
    return true;
}

int32_t DirectorOfCoordinator::SaveUnitLists(std::span<uint8_t, kSaveImageSize> image) {
    EnsureContainer();
    const MarshalListSource lists[3] = {
        {container_->GetList(1), 1}, {container_->GetList(2), 2}, {container_->GetList(3), 3}};
    return MarshalListCoord::Instance()->Marshal(lists, image);
}

int32_t DirectorOfCoordinator::RestoreSavedUnits(std::span<const uint8_t, kSaveImageSize> image) {
    return MarshalListCoord::Instance()->Unmarshal(
        image, this, [](DirectorOfCoordinator* director, const SavedUnitRecord* first, const SavedUnitRecord* last,
                        int32_t kind) {
            if (director == nullptr || first == nullptr || last == nullptr || last < first) return false;
            return director->RestoreUnitRun(std::span<const SavedUnitRecord>(first, last), kind);
        });
}

void DirectorOfCoordinator::RefreshList() {
    // Every unit is a slot of the one Coordinator array, so the address order is the slot order. The nodes stay, so
    // a walk over all-units that a caller has begun keeps valid cursors.
    allUnits_.SortElementsInPlace([](const void* a, const void* b) { return std::less<const void*>{}(a, b); });
}

// Splits one part off into a new unit. Detaching the pilot of a pilot-only unit leaves the old
// unit empty, and it stays listed until PurgeEmptyUnits runs.
Coordinator* DirectorOfCoordinator::Detach(Coordinator* unit, bool pilot) {
    if (unit == nullptr || (pilot ? unit->pilot == nullptr : unit->robot == nullptr)) return nullptr;
    Coordinator* split = NewEmptyUnit();
    if (split == nullptr) return nullptr;
    CoordinatorListMng* list = container_->FindListOf(unit);
    // NewEmptyUnit has put the new unit in the unplaced list. It moves only if the old unit is in
    // another list; otherwise it stays where it is.
    if (list != nullptr && list != container_->GetList(4)) {
        list->Append(split);
        container_->RemoveUnplaced(split);
    }
    if (pilot) {
        // The old pointer is cleared right after the move, so that one part never belongs to two
        // units.
        split->pilot = unit->pilot;
        unit->pilot = nullptr;
    } else {
        split->robot = unit->robot;
        unit->robot = nullptr;
    }
    return split;
}

Coordinator* DirectorOfCoordinator::DetachPilot(Coordinator* unit) { return Detach(unit, true); }

Coordinator* DirectorOfCoordinator::DetachRobot(Coordinator* unit) { return Detach(unit, false); }

void DirectorOfCoordinator::SwapRobots(Coordinator* a, Coordinator* b) {
    if (a == nullptr || b == nullptr) return;
    // Only the robot pointers change places; pilots and group records stay with their units.
    std::swap(a->robot, b->robot);
}

bool DirectorOfCoordinator::ReleaseUnit(Coordinator* unit) {
    if (unit == nullptr) return false;
    // The unit leaves the list before its release, so a later walk cannot meet a slot that has
    // gone back to the pool.
    allUnits_.Remove(unit);
    unit->Release();
    return true;
}

// Does not release the unit. Once out of this list, it is no longer reached by the destructor or
// by PurgeEmptyUnits' release loop.
bool DirectorOfCoordinator::RemoveFromAllUnits(Coordinator* unit) { return unit != nullptr && allUnits_.Remove(unit); }

bool DirectorOfCoordinator::ShareGroupRecord(RobotGroupRecord* record, Coordinator* unit) {
    return AttachGivenGroupRecord(record, unit);
}

void DirectorOfCoordinator::ClearAllOwners() {
    allUnits_.SetCursor(-1);
    while (Coordinator* unit = allUnits_.Next()) unit->SetOwnerTag(nullptr);
}

namespace {
bool IsEmptyUnit(const Coordinator* unit) { return unit->robot == nullptr && unit->pilot == nullptr; }
}  // namespace

// Empty units leave the container first, then all-units, and are released last, so neither list
// points at a released slot.
bool DirectorOfCoordinator::PurgeEmptyUnits() {
    EnsureContainer();
    bool changed = container_->RemoveEmptyUnits();
    // The copy is needed because RemoveIf drops the very units that still have to be released.
    CoordinatorListMng copy;
    allUnits_.CopyTo(copy);
    allUnits_.RemoveIf(IsEmptyUnit);
    copy.SetCursor(-1);
    while (Coordinator* unit = copy.Next()) {
        if (IsEmptyUnit(unit)) {
            unit->Release();
            changed = true;
        }
    }
    return changed;
}

bool DirectorOfCoordinator::MarkPilotSeen(int32_t pilotId) {
    if (pilotId == -1) return false;
    if (IsPilotSeen(pilotId)) return true;
    PilotObject* part = AcquirePilotObject(pilotId);
    Coordinator temporary;
    temporary.pilot = part;
    MarkUnitSeen(&temporary);
    // The pointer is cleared before the part goes back, so the temporary unit does not end its
    // life holding a pooled part.
    temporary.pilot = nullptr;
    ReleasePilotObject(part);
    return IsPilotSeen(pilotId);
}

}  // namespace vela::mt
