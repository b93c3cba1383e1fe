// The robot group records: 212 records in the data model's state, free while their reference count is 0. Units of
// related robots in one container list share a record.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

namespace rask::mt {
class TagDun;
}

// The first free record, zeroed with count 1; null when all 212 are in use.
RobotGroupRecord* AllocRobotGroupRecord();
RobotGroupRecord* GetRobotGroupPool();
// Index taken as unsigned 16-bit: 0..211 give a record, anything else (-1 too) null.
RobotGroupRecord* GetRobotGroupRecordAt(int32_t index);
// The record's index, -1 for null or a record outside the pool.
int32_t GetRobotGroupRecordIndex(const RobotGroupRecord* record);
void AddRefGroupRecord(RobotGroupRecord& record);
// Count - 1 unless already 0.
void ReleaseGroupRecordRef(RobotGroupRecord& record);
// Counts 0 and the enemy-list bit cleared; the other fields stay.
void ResetRobotGroupRecords();
// At program start: counts 0, flag bits 2-7 and the third byte cleared.
void ClearRobotGroupRecordPool();
// Each record's key (byte 28) set to its index. A save numbers the pool before it writes records that carry keys
// (the squads' records name their unit's group by key, the unit lists by index), and a load before it matches them,
// so that a key read back names the record that the unit lists gave the unit.
void NumberRobotGroupRecords();
// Each record's count set to the number of units of the list that hold it, 0 for the others. A load that gives its
// units their records by index without counting them (the unit lists of a save image) ends with it, so that a record
// its units hold is never free for the next allocation.
void RecountRobotGroupRecords(const CoordinatorListMng& units);

// What AttachGroupRecord did.
enum GroupAttachCode : int32_t {
    kGroupAttachAlreadyHeld = 1,
    kGroupAttachNoPilot = 2,
    kGroupAttachPoolFull = 3,
    kGroupAttachNew = 4,
    kGroupAttachShared = 5,
};

// The activation values of a unit put on the map: cell x, cell y (low 16 bits) and facing (low byte).
struct ActivationRequest {
    int32_t x;
    int32_t y;
    int32_t facing;
};

namespace vela::mt {

int32_t AttachGroupRecord(Coordinator* unit);
// False when the unit already has one; else count + 1 and the unit holds it.
bool AttachGivenGroupRecord(RobotGroupRecord* record, Coordinator* unit);
// 2 this unit has no record, 3 empty list, 4 some unit of the list had one already (kept), 1 all received it.
int32_t ShareGroupRecordWithList(Coordinator* unit, CoordinatorListMng& list);
// The record held by a related unit of the unit's container list; null when none or without robot.
RobotGroupRecord* FindSharedGroupRecord(Coordinator* unit);

}  // namespace vela::mt

// Attaches a record when needed (codes 1, 4 and 5 go on) and writes the activation: state bit 3 set, bit 0
// cleared, active byte 1, cell and facing. False for null or a failed attach.
bool ActivateUnitGroup(vela::mt::Coordinator* unit, const ActivationRequest& request);
// ActivateUnitGroup for the squad's slot-0 unit; false when it has none.
bool ActivateTagLeaderGroup(rask::mt::TagDun* tag, const ActivationRequest& request);
