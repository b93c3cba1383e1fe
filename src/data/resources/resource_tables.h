// The resource tables of pilots and robots: a fixed place for every pilot and robot that can appear in a game (a
// slot, its runtime record, a weapon table and a block of weapon gauges per robot), filled from the master data's id
// indexes when the data model is created. Static arrays, zero at program start; units borrow the slots.
#pragma once
#include <cstdint>

#include "data/records/unit_objects.h"

inline constexpr int kPilotSlotCount = 988;
inline constexpr int kRobotSlotCount = 847;

namespace vela::mt::rpw {

class ResourceManager {
public:
    static ResourceManager* Instance();
    // Deletes the object (the game manager's teardown); the tables stay.
    static void DestroyInstance();
    virtual ~ResourceManager() = default;
};

}  // namespace vela::mt::rpw

// The three builds; each starts from scratch, so running them twice gives the same tables.
void BuildRobotTables();
void BuildPilotTables();
void BuildWeaponTables();

// The first pilot slot whose definition carries the id; null when none.
PilotObject* FindPilotSlot(int32_t pilotId);
// The first runtime pilot record whose name record carries the id; null when none.
PilotData* FindPilotRecord(int32_t pilotId);
// The first robot slot whose definition carries the id; null when none.
RobotObject* FindRobotSlot(int32_t robotId);
// The runtime record of FindRobotSlot; null when none.
RobotData* FindRobotRecord(int32_t robotId);
// The first weapon table built for the robot id; null when none.
WeaponTable* FindWeaponTable(int32_t robotId);

void GetPilotSlots(PilotObject*& begin, PilotObject*& end);
void GetRobotSlots(RobotObject*& begin, RobotObject*& end);
void GetWeaponTables(WeaponTable*& begin, WeaponTable*& end);
bool GetPilotRecordArray(PilotData*& begin, PilotData*& end);

// Gives a runtime pilot record the name record of a pilot id (FindPilotNameRecord) and returns it.
const PilotNameRecord* SetPilotNameRecord(PilotData* record, int32_t pilotId);
// Clears the table's 21 weapon pointers and points the slot of each entry of the set at its WeaponRecord (entries
// whose slot number is not 0..20 are skipped). Nothing happens without a set or entries.
void FillWeaponTable(const WeaponSet* set, WeaponRow* entries, WeaponTable* table);
// The list mark of all 988 runtime pilot records to 0.
bool ClearPilotListMarks();

// Tests: every table back to its program-start state (zero).
void ResetResourceTables();
