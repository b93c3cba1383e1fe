// What the unit-entry executor asks of the data model and the unit rules, one operation per call it makes. The
// game's model (unit_entry_model.cpp) runs them on the roster; tests install a model of their own that records the
// calls.
#pragma once
#include <cstdint>

#include "script/entry/unit_entry_record.h"

namespace vela::mt {
class Coordinator;
}

// The units an entry pass collects (added by a version-up, ridden by a pilot); the rest are not kept.
inline constexpr int kEntryUnitListCapacity = 64;
struct EntryUnitList {
    vela::mt::Coordinator* units[kEntryUnitListCapacity] = {};
    int count = 0;

    void Add(vela::mt::Coordinator* unit) {
        if (unit != nullptr && count < kEntryUnitListCapacity) units[count++] = unit;
    }
    bool Contains(const vela::mt::Coordinator* unit) const {
        for (int i = 0; i < count; ++i) {
            if (units[i] == unit) return true;
        }
        return false;
    }
};

class UnitEntryModel {
public:
    virtual ~UnitEntryModel() = default;

    // Roster flags: whether the container units hold a unit with the pilot.
    virtual bool ContainerHasPilot(int32_t pilotId) = 0;
    // Version-up marks of the robot's and the pilot's records.
    virtual void SetRobotVersionUpMark(int32_t robotId, bool on) = 0;
    virtual void SetPilotVersionUpMark(int32_t pilotId, bool on) = 0;
    virtual bool IsRobotVersionUpMarkSet(int32_t robotId) = 0;
    virtual bool SecondListHasRobot(int32_t robotId) = 0;
    // The partner of an id in the second unit list: the robot of the unit paired with the pilot, the pilot of the
    // unit paired with the robot; -1 when none.
    virtual int32_t PartnerRobotOfPilot(int32_t pilotId) = 0;
    virtual int32_t PartnerPilotOfRobot(int32_t robotId) = 0;
    virtual void SnapshotUnitIdPairs() = 0;
    virtual void RestoreUnitIdPairs() = 0;
    // The variants of the robots that the player has, when there are; the ids stay otherwise.
    virtual void ResolveFormVariant(int32_t& robotId, int32_t& secondRobotId) = 0;
    virtual bool CheckLinkedIdsFlag(int32_t robotId) = 0;
    // The second-list unit of (robot, pilot) leaves its squad slot.
    virtual void TakeSecondListUnitFromSlot(int32_t robotId, int32_t pilotId) = 0;
    // The data model's entry operation (codes 0 to 12) on the record from its robot id on.
    virtual bool ExecuteEntryOperation(const UnitEntryRecord& entry) = 0;
    // The pilot of the main-list unit that carries the pilot gets its level from its experience.
    virtual void SetMainListPilotLevelFromExp(int32_t pilotId) = 0;
    virtual void MarkUnitListsDirty() = 0;

    // Relation pass.
    virtual bool IsPairedRobotIdSet3(int32_t robotId) = 0;
    virtual bool IsFirstOfRobotIdSet3(int32_t robotId) = 0;
    virtual bool IsPairedRobotIdSet1(int32_t robotId) = 0;
    virtual bool IsFirstOfRobotIdPairSet1(int32_t robotId) = 0;
    virtual void TestUnitRelation(vela::mt::Coordinator* unit, int32_t robotId, int32_t kind) = 0;
    virtual void RebuildTagsAndUnits(uint32_t flags) = 0;

    // After an entry.
    virtual void ResetPilotForNewGame(int32_t pilotId) = 0;
    virtual bool IsFixedPilotRobotPair(int32_t robotId, int32_t pilotId) = 0;
    virtual void SetRobotEquipFlag(int32_t robotId) = 0;
    // The first unit of the robot that has a group record; null when none.
    virtual vela::mt::Coordinator* GroupedUnitOfRobot(int32_t robotId) = 0;
    virtual void RecordRobotChange(int32_t fromId, int32_t toId) = 0;
    virtual void RecordPilotChange(int32_t fromId, int32_t toId) = 0;
    // The main-list unit of (robot, pilot) when its robot has a group id, it has no group record yet and the units
    // on the map hold its robot; else null.
    virtual vela::mt::Coordinator* RiddenUnit(int32_t robotId, int32_t pilotId) = 0;

    // New linked units.
    virtual bool IsLinkedRobotId(int32_t robotId) = 0;
    virtual vela::mt::Coordinator* SecondListUnit(int32_t robotId, int32_t pilotId) = 0;
    // The marks of the robot and pilot records that the flags choose are cleared.
    virtual void ClearRecordMarks(uint32_t flags) = 0;
    // The units that the link table joins to the unit, into `out`.
    virtual void CollectLinkedRobotUnits(vela::mt::Coordinator* unit, EntryUnitList& out) = 0;
    virtual bool HasGroupRecord(vela::mt::Coordinator* unit) = 0;
    virtual void ApplyToLinkedUnits(vela::mt::Coordinator* unit, bool noGroupRecord) = 0;
    virtual void ShareGroupRecord(vela::mt::Coordinator* unit, vela::mt::Coordinator* with) = 0;
    // Every unit linked to the unit gets the handled mark of its robot record.
    virtual void MarkLinkedUnitsHandled(vela::mt::Coordinator* unit) = 0;

    // Finishing.
    // The layer pass over the added units; true when a layer-change animation started.
    virtual bool UpdateAddedUnitLayers(const EntryUnitList& added, bool animate) = 0;
    // The container unit of (robot, pilot) takes the record's part values and entry values 1 to 3.
    virtual void ApplyEntryValues(const UnitEntryRecord& entry) = 0;
    virtual void ApplySpecialEntryPairing() = 0;
    virtual bool HasMotionExecution() = 0;
    virtual void TriggerMotionsForUnits(const EntryUnitList& units) = 0;
    // For a ridden unit with robot and pilot but no group record: the unit on the map with its robot shares its
    // group record with it.
    virtual void ShareRiddenGroupRecord(vela::mt::Coordinator* unit) = 0;

    // The executor's own operations (codes 51 to 56); each answers whether it was performed.
    virtual bool Exchange(int32_t robotId) = 0;
    virtual bool AddParameta(int32_t pilotId, int16_t levels, int16_t kills, int16_t lastValue) = 0;
    virtual bool ResetTraining(int32_t pilotId) = 0;
    virtual bool TeamDissolution(int32_t robotId, int32_t pilotId) = 0;
    // Moves the unit of (robot, pilot) into the squad of the record's slot; with the squad's map-state bit 28 set
    // (sortieNotice false).
    virtual bool ReassignUnitToSquad(const UnitEntryRecord& entry, bool setNoNoticeBit) = 0;
};

// The model in force: the game's unless a test installed another.
UnitEntryModel& GetUnitEntryModel();
// Null puts the game's model back.
void SetUnitEntryModel(UnitEntryModel* model);

// The data model (made on first use: the names of the tables are looked up in its master data) and the player's
// roster squads (built unless a squad was ever made), which the entry and placement commands address by slot.
void PrepareRosterForEntries();
