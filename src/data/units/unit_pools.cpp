/*
 * Lends units, robots, pilots and weapon tables from pools of limited size and takes them back.
 * Units live in a heap array made here, while the other three pools lend slots of tables that
 * exist elsewhere. What a pool lends stands in its in-use list, and release works by finding the
 * element there. Ids whose definition is marked fixed bypass the pools and get their own table
 * slot. InitUnitPools has to run before anything is acquired, and running it again ends the life
 * of the units lent earlier.
 */
#include "data/units/unit_pools.h"

#include "data/master/master_lookups.h"
#include "data/master/runtime_build.h"
#include "data/resources/resource_tables.h"
#include "data/squads/tag_registry.h"

#include <algorithm>
#include <array>

// Each pool is paired with the in-use list of its own element type; acquiring and releasing must
// name the matching pair.
KZT_ResourceMng CoordinatorPool;
KZT_ResourceMng RobotObjectPool;
KZT_ResourceMng PilotObjectPool;
KZT_ResourceMng WeaponTablePool;
KZT_ListMng CoordinatorsInUse;
KZT_ListMng RobotObjectsInUse;
KZT_ListMng PilotObjectsInUse;
KZT_ListMng WeaponTablesInUse;

namespace {

using rask::mt::DataOfRuntimeBuild;
using vela::mt::Coordinator;

// Owned here: made by InitUnitPools and freed by FreeUnitPools. The area pointers below only
// borrow.
vela::mt::Coordinator* g_coordinators = nullptr;
std::array<ListNode, kCoordinatorCount> g_coordinatorNodes{};
std::array<ListNode, kRobotSlotCount> g_robotNodes{};
std::array<ListNode, kPilotSlotCount> g_pilotNodes{};
std::array<ListNode, kRobotSlotCount> g_weaponTableNodes{};

// The pools' areas start at the slots of the first ids; a pool never reaches past the end of its table.
PilotObject* g_pilotArea = nullptr;
RobotObject* g_robotArea = nullptr;
WeaponTable* g_weaponTableArea = nullptr;

// The number of slots from the anchor to the table's end, capped at the capacity. With 200 slots
// left, a capacity of 150 gives 150 and one of 250 gives 200; a null anchor gives 0, an empty
// pool.
template <class T>
int32_t SlotsFrom(T* anchor, T* end, int32_t capacity) {
    return anchor == nullptr ? 0 : static_cast<int32_t>(std::min<std::ptrdiff_t>(end - anchor, capacity));
}

// A missing definition counts as not fixed, so such an id is served from the pool.
bool IsFixedRobot(const RobotDefinition* definition) {
    return definition != nullptr && (definition->flags & kRobotFixed) != 0;
}

bool IsFixedPilot(const PilotDefinition* definition) {
    return definition != nullptr && (static_cast<uint32_t>(definition->flags) & kPilotFixed) != 0;
}

// The payload is untyped and the cast unchecked, so T must be the element type of the node's pool.
template <class T>
T* ElementOf(const ListNode* node) {
    return node == nullptr ? nullptr : static_cast<T*>(node->payload);
}

// Takes a pooled element: the first free one, or exactly `slot` when it is free (slot >= 0).
template <class T>
T* TakeFromPool(KZT_ResourceMng& pool, KZT_ListMng& inUse, int32_t slot) {
    if (slot < 0) return ElementOf<T>(pool.AcquireInto(inUse));
    // The slot counts from the pool's first element, and the limit is the pool's real node count,
    // which can be below the capacity constant.
    if (slot >= pool.nodeCount) return nullptr;
    return ElementOf<T>(pool.AcquireSlot(inUse, slot));
}

// Gives an element back when its in-use list holds it.
void GiveBack(KZT_ResourceMng& pool, KZT_ListMng& inUse, const void* element) {
    if (element == nullptr) return;
    // Fixed parts were never put in an in-use list, so releasing one changes nothing and callers
    // need not tell the two sorts apart.
    if (ListNode* node = inUse.FindNode(element)) pool.Release(node);
}

PilotObject* TakePilot(int32_t pilotId, int32_t slot) {
    PilotDefinition* definition = FindPilotDefinition(pilotId);
    // A fixed pilot has just one object, so the requested slot is ignored and repeated calls give
    // the same pointer.
    if (IsFixedPilot(definition)) return FindPilotSlot(pilotId);
    PilotObject* part = TakeFromPool<PilotObject>(PilotObjectPool, PilotObjectsInUse, slot);
    if (part == nullptr) return nullptr;
    part->definition = definition;
    SetPilotNameRecord(part->data, pilotId);
    return part;
}

RobotObject* TakeRobot(int32_t robotId, int32_t slot) {
    RobotDefinition* definition = FindRobotMasterRecord(robotId);
    if (IsFixedRobot(definition)) return FindRobotSlot(robotId);
    RobotObject* part = TakeFromPool<RobotObject>(RobotObjectPool, RobotObjectsInUse, slot);
    if (part == nullptr) return nullptr;
    part->definition = definition;
    return part;
}

WeaponTable* TakeWeaponTable(int32_t robotId, int32_t slot) {
    // The robot's flag decides for the table as well, which keeps a robot and its weapon table on
    // the same side: both fixed or both pooled.
    if (IsFixedRobot(FindRobotMasterRecord(robotId))) return FindWeaponTable(robotId);
    WeaponTable* table = TakeFromPool<WeaponTable>(WeaponTablePool, WeaponTablesInUse, slot);
    if (table == nullptr) return nullptr;
    // A robot id without a weapon set still gets a table; it is just not filled here.
    if (const WeaponSet* set = FindWeaponOneRecord(robotId)) FillWeaponTable(set, set->entries, table);
    return table;
}

}  // namespace

Coordinator* AllocateCoordinatorArray(int32_t count) { return count > 0 ? new Coordinator[count] : nullptr; }

void FreeCoordinatorArray(Coordinator* array) { delete[] array; }

// A slot without a definition, because the table is unavailable or shorter, counts as poolable:
// nothing marks it as fixed.
bool IsRobotSlotPoolable(int32_t slot) {
    RobotDefinition* begin;
    RobotDefinition* end;
    if (!DataOfRuntimeBuild::Instance()->GetRobotTable(begin, end) || slot >= end - begin) return true;
    return !IsFixedRobot(begin + slot);
}

bool IsPilotSlotPoolable(int32_t slot) {
    PilotDefinition* begin;
    PilotDefinition* end;
    if (!DataOfRuntimeBuild::Instance()->GetPilotTable(begin, end) || slot >= end - begin) return true;
    return !IsFixedPilot(begin + slot);
}

// Unlike the robot and pilot tests, this one takes the robot id from the table slot itself, so
// g_weaponTableArea must be set before the pool can call it.
bool IsWeaponTablePoolable(int32_t slot) {
    return !IsFixedRobot(FindRobotMasterRecord(g_weaponTableArea[slot].robotId));
}

void InitUnitPools() {
    // Unit pointers from an earlier run are dead after this. On the first call the array is null
    // and delete[] does nothing.
    FreeUnitPools();
    g_coordinators = AllocateCoordinatorArray(kCoordinatorCount);
    CoordinatorPool.Init(g_coordinatorNodes.data(), g_coordinators, sizeof(Coordinator), kCoordinatorCount, nullptr);
    InitUnitListNodePool();
    // The global squad lists held nodes of the pool just rebuilt: they start empty with it.
    rask::mt::ResetGlobalTagListsKeepingNodes();

    RobotObject* robotsBegin;
    RobotObject* robotsEnd;
    GetRobotSlots(robotsBegin, robotsEnd);
    g_robotArea = FindRobotSlot(kFirstRobotId);
    RobotObjectPool.Init(g_robotNodes.data(), g_robotArea, sizeof(RobotObject),
                         SlotsFrom(g_robotArea, robotsEnd, kRobotSlotCount), IsRobotSlotPoolable);

    PilotObject* pilotsBegin;
    PilotObject* pilotsEnd;
    GetPilotSlots(pilotsBegin, pilotsEnd);
    g_pilotArea = FindPilotSlot(kFirstPilotId);
    PilotObjectPool.Init(g_pilotNodes.data(), g_pilotArea, sizeof(PilotObject),
                         SlotsFrom(g_pilotArea, pilotsEnd, kPilotSlotCount), IsPilotSlotPoolable);

    WeaponTable* tablesBegin;
    WeaponTable* tablesEnd;
    GetWeaponTables(tablesBegin, tablesEnd);
    // Assigned ahead of Init, which receives the predicate that reads this pointer.
    g_weaponTableArea = FindWeaponTable(kFirstRobotId);
    WeaponTablePool.Init(g_weaponTableNodes.data(), g_weaponTableArea, sizeof(WeaponTable),
                         SlotsFrom(g_weaponTableArea, tablesEnd, kRobotSlotCount), IsWeaponTablePoolable);

    // The pools were just set up anew, so elements lent before no longer count as in use.
    RobotObjectsInUse.Reset();
    PilotObjectsInUse.Reset();
    WeaponTablesInUse.Reset();
    CoordinatorsInUse.Reset();
}

// Frees only the unit array; robots, pilots and weapon tables stay in their tables. A second call
// is harmless, as the pointer is null by then.
void FreeUnitPools() {
    FreeCoordinatorArray(g_coordinators);
    g_coordinators = nullptr;
    // The pools lend nothing from a freed array.
    CoordinatorPool.Init(g_coordinatorNodes.data(), nullptr, 0, 0, nullptr);
    CoordinatorsInUse.Reset();
}

Coordinator* AcquireCoordinator() { return ElementOf<Coordinator>(CoordinatorPool.AcquireInto(CoordinatorsInUse)); }

PilotObject* AcquirePilotObject(int32_t pilotId) { return TakePilot(pilotId, -1); }
RobotObject* AcquireRobotObject(int32_t robotId) { return TakeRobot(robotId, -1); }
WeaponTable* AcquireWeaponTable(int32_t robotId) { return TakeWeaponTable(robotId, -1); }

// In TakePilot a negative slot means any free one, so it is turned away here. For a fixed id, a
// slot of 0 or more has no effect on the result.
PilotObject* AcquirePilotObjectAt(int32_t pilotId, int32_t slot) {
    return slot < 0 ? nullptr : TakePilot(pilotId, slot);
}

RobotObject* AcquireRobotObjectAt(int32_t robotId, int32_t slot) {
    return slot < 0 ? nullptr : TakeRobot(robotId, slot);
}

WeaponTable* AcquireWeaponTableAt(int32_t robotId, int32_t slot) {
    return slot < 0 ? nullptr : TakeWeaponTable(robotId, slot);
}

void ReleasePilotObject(PilotObject* part) { GiveBack(PilotObjectPool, PilotObjectsInUse, part); }

// Null parts are skipped, so a unit with only a pilot passes through the same call.
void ReleaseUnitParts(RobotObject* robot, PilotObject* pilot, WeaponTable* table) {
    GiveBack(WeaponTablePool, WeaponTablesInUse, table);
    GiveBack(RobotObjectPool, RobotObjectsInUse, robot);
    GiveBack(PilotObjectPool, PilotObjectsInUse, pilot);
}

void ReleaseUnitObjects(Coordinator* unit) {
    if (unit == nullptr) return;
    // The table is reached through the robot, and the parts are read before the unit's own node
    // goes back. The unit's pointers are left set; Coordinator::Release clears them afterwards.
    ReleaseUnitParts(unit->robot, unit->pilot, unit->robot != nullptr ? unit->robot->weapons : nullptr);
    GiveBack(CoordinatorPool, CoordinatorsInUse, unit);
}

// A pilot alone is enough, while a robot without a pilot needs its weapon table. When null comes
// back, the parts have not been released and remain the caller's to give back.
Coordinator* CreateUnit(RobotObject* robot, PilotObject* pilot, WeaponTable* table) {
    if (pilot == nullptr && (robot == nullptr || table == nullptr)) return nullptr;
    Coordinator* unit = AcquireCoordinator();
    if (unit != nullptr) unit->Init(robot, pilot, table);
    return unit;
}
