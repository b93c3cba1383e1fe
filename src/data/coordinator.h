// Units of the data model (Coordinator: a robot, its pilot, a group record and the owning squad) and the unit lists
// callers build on their stack, fill and walk.
#pragma once
#include <cstddef>
#include <cstdint>

#include "data/records/group_record.h"
#include "data/records/unit_objects.h"

namespace rask::mt {
class TagDun;
}

class CoordinatorListMng;

namespace vela::mt {

// A unit. Every part is borrowed from a pool or a permanent slot (data/units/unit_pools.h); the unit owns none.
class Coordinator {
public:
    virtual ~Coordinator() = default;

    // The id of the unit's pilot or robot object; -1 when it has none.
    static int32_t GetPilotId(const Coordinator* unit);
    static int32_t GetRobotId(const Coordinator* unit);

    // Stores robot and pilot; a robot gets the weapon table.
    void Init(RobotObject* robotPart, PilotObject* pilotPart, WeaponTable* table);
    // Gives the group record and the pooled parts back; robot and pilot become null, the owner stays.
    void Release();
    // Drops the unit's share of its group record (the count goes down) and clears the field.
    void ReleaseGroupRecord();

    // Store only into an empty field; true when stored. The *IfEmpty forms are the same.
    bool SetPilotIfFree(PilotObject* part);
    bool SetRobotIfFree(RobotObject* part);
    bool SetPilotIfEmpty(PilotObject* part) { return SetPilotIfFree(part); }
    bool SetRobotIfEmpty(RobotObject* part) { return SetRobotIfFree(part); }
    void ClearPilot() { pilot = nullptr; }
    void ClearRobot() { robot = nullptr; }
    void ClearGroupRecord() { group = nullptr; }
    void SetGroupRecord(RobotGroupRecord* record) { group = record; }
    // The owner changes only from none, to none, or to itself: a squad must let a unit go before another takes it.
    // True when the owner is the given squad afterwards.
    bool SetOwnerTag(rask::mt::TagDun* tag);
    // Clears the owner of a unit without robot and pilot; false (owner kept) otherwise.
    bool ClearOwnerIfEmpty();

    RobotGroupRecord* GetGroupRecord() const { return group; }
    // The robot's weapon table; null without robot.
    WeaponTable* GetWeaponTable() const;
    bool HasRobotAndPilot() const { return robot != nullptr && pilot != nullptr; }
    bool HasPilotOnly() const { return robot == nullptr && pilot != nullptr; }
    bool HasRobotOnly() const { return robot != nullptr && pilot == nullptr; }
    // Both ids equal; a missing part matches only -1.
    bool MatchesRobotAndPilotId(int32_t robotId, int32_t pilotId) const;
    // Same robot and pilot parts; a null table matches a unit without robot or table, else it must be the robot's.
    bool MatchesParts(const RobotObject* robotPart, const PilotObject* pilotPart, const WeaponTable* table) const;
    void SwapPilots(Coordinator& other);
    // Hands the group record to `other` when it has none; false otherwise.
    bool MoveGroupRecordTo(Coordinator& other);
    // Bits 4-5 of the group record's state word (the remaining actions); false without record.
    bool GetGroupStateField(uint32_t& out) const;

    // Whether the owning squad's layer byte is 3; false without owner.
    bool IsTagState3() const;

    // The squad slot of the unit: its own squad's, else that of the first of its linked units whose squad holds it,
    // else the first squad of all tags whose slot-0 unit is linked to it; null (position untouched) when none.
    static rask::mt::TagDun* FindTagSlot(Coordinator* unit, int32_t& position);
    // Empties the unit's slot in its owning squad; false without squad or when the squad refuses.
    static bool LeaveTag(Coordinator* unit);
    // The unit taken out of the slot that FindTagSlot finds (the sub-slot byte re-validated after); null without
    // squad or when the squad refuses.
    static Coordinator* TakeFromTagSlot(Coordinator* unit, int32_t flag);

    // The units of `list` that the relation table chains to this unit's (pilot, robot) entry, into `out`.
    static bool CollectRelatedUnits(Coordinator* unit, CoordinatorListMng& list, CoordinatorListMng& out);

    RobotObject* robot = nullptr;
    PilotObject* pilot = nullptr;
    RobotGroupRecord* group = nullptr;
    rask::mt::TagDun* owner = nullptr;
};

// Null-safe field clears.
void ClearUnitPilot(Coordinator* unit);
void ClearUnitRobot(Coordinator* unit);

// The runtime record of the unit's pilot (robot); null without unit, part or record.
inline PilotData* PilotRecordOf(const Coordinator* unit) {
    return unit != nullptr && unit->pilot != nullptr ? unit->pilot->data : nullptr;
}
inline RobotData* RobotRecordOf(const Coordinator* unit) {
    return unit != nullptr && unit->robot != nullptr ? unit->robot->data : nullptr;
}

}  // namespace vela::mt

#include "data/lists/unit_list_mng.h"
#include "data/lists/list_iterators.h"
