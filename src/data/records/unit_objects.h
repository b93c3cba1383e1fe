// The in-memory parts of a unit: the pilot and robot slots of the resource tables and the weapon table. They hold
// pointers and are never stored; the records they point to are (pilot_data.h, robot_data.h).
#pragma once
#include <cstdint>

#include "data/records/master_rows.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"

inline constexpr int kWeaponSlotCount = 21;

// A robot's weapons: one WeaponRecord per weapon slot (null = empty), the 16-bit ammunition gauges of the same
// slots (units of 1/36 of a shot), and the robot id of the weapon set the table was built from.
struct WeaponTable {
    WeaponRecord* weapons[kWeaponSlotCount];
    uint16_t* gauges[kWeaponSlotCount];
    int32_t robotId;
};

// A pilot slot: {definition, runtime record}; either may be null.
struct PilotObject {
    PilotDefinition* definition;
    PilotData* data;
};

// A robot slot: {definition, runtime record, weapon table}; any may be null.
struct RobotObject {
    RobotDefinition* definition;
    RobotData* data;
    WeaponTable* weapons;
};
