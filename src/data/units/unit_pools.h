// The fixed pools every unit is made from: 1024 Coordinators, robot slots, pilot slots and weapon tables (the list
// nodes are data/lists/unit_list_mng.h). Fixed robots and pilots never enter a pool: their permanent slots of the
// resource tables are handed out unchanged and never given back. Pools hand out their first free element and take
// released ones back at the end of the free list, so a released element is reused last. Nothing here allocates
// after InitUnitPools; exhaustion is answered with null.
#pragma once
#include <cstdint>

#include "data/coordinator.h"
#include "base/resource_mng.h"

inline constexpr int32_t kCoordinatorCount = 1024;
// The first ids of the master data; the robot, pilot and weapon-table pools start at their slots.
inline constexpr int32_t kFirstRobotId = 0x0110001A;
inline constexpr int32_t kFirstPilotId = static_cast<int32_t>(0x8010001Au);

extern KZT_ResourceMng CoordinatorPool;
extern KZT_ResourceMng RobotObjectPool;
extern KZT_ResourceMng PilotObjectPool;
extern KZT_ResourceMng WeaponTablePool;
extern KZT_ListMng CoordinatorsInUse;
extern KZT_ListMng RobotObjectsInUse;
extern KZT_ListMng PilotObjectsInUse;
extern KZT_ListMng WeaponTablesInUse;

// Frees the previous Coordinator array, makes a new one and builds the five pools over it and the resource tables
// (which must be built first); the in-use lists start empty.
void InitUnitPools();
// Frees the Coordinator array; the pools stay empty until the next InitUnitPools.
void FreeUnitPools();
vela::mt::Coordinator* AllocateCoordinatorArray(int32_t count);
void FreeCoordinatorArray(vela::mt::Coordinator* array);

// The build tests: true keeps slot i in its pool.
bool IsRobotSlotPoolable(int32_t slot);
bool IsPilotSlotPoolable(int32_t slot);
bool IsWeaponTablePoolable(int32_t slot);

vela::mt::Coordinator* AcquireCoordinator();
// A pilot part: the permanent slot of a fixed pilot, else the first free pooled slot with the id's definition and
// name record. Null when none is left.
PilotObject* AcquirePilotObject(int32_t pilotId);
RobotObject* AcquireRobotObject(int32_t robotId);
// A weapon table filled from the robot's weapon set (a pooled table without set is handed out as it was).
WeaponTable* AcquireWeaponTable(int32_t robotId);
// The same, but a pooled part must be that slot and free (units rebuilt from saved data get their slots back).
PilotObject* AcquirePilotObjectAt(int32_t pilotId, int32_t slot);
RobotObject* AcquireRobotObjectAt(int32_t robotId, int32_t slot);
WeaponTable* AcquireWeaponTableAt(int32_t robotId, int32_t slot);
// Gives a pooled pilot part back; a permanent slot (or null) is left as it is.
void ReleasePilotObject(PilotObject* part);
// Gives the pooled parts back (a caller whose unit could not be made); permanent slots and null parts stay as they
// are.
void ReleaseUnitParts(RobotObject* robot, PilotObject* pilot, WeaponTable* table);
// Gives the unit's pooled parts and then the unit back; permanent slots stay as they are. Nothing for null.
void ReleaseUnitObjects(vela::mt::Coordinator* unit);
// A unit from the pool holding the parts; null without pilot and without both robot and table, or when the pool is
// empty (the parts are then not touched).
vela::mt::Coordinator* CreateUnit(RobotObject* robot, PilotObject* pilot, WeaponTable* table);
