// A unit-entry model for tests: records every call by name (with its first id where it has one) and performs every
// entry, keeping the performed records in order.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "script/entry/unit_entry_model.h"

namespace testsupport {

// Stands in for the game's entry model with fixed answers, so that the entry code under test takes
// a predictable path. Actions mostly leave a line in calls, and some also keep their data in the
// lists and sets below; plain queries answer silently. Tests fill linkedIdRobots beforehand and
// read the other members afterwards.
class RecordingEntryModel final : public UnitEntryModel {
public:
    std::vector<std::string> calls;
    std::vector<UnitEntryRecord> performed;
    std::vector<UnitEntryRecord> squadEdits;  // the records handed to ReassignUnitToSquad
    std::set<int32_t> robotMarks;
    std::set<int32_t> pilotMarks;
    std::set<int32_t> linkedIdRobots;  // robots for which CheckLinkedIdsFlag holds
    std::vector<int32_t> relations;    // robot id * 10 + kind of each TestUnitRelation

    // An id of -1 means no id and leaves the bare name: Note("take", 5) gives "take 5",
    // Note("take", -1) gives "take".
    void Note(const std::string& name, int32_t id = -1) {
        calls.push_back(id == -1 ? name : name + " " + std::to_string(id));
    }
    // Noted without the pilot id; the answer is that the container never holds the pilot.
    bool ContainerHasPilot(int32_t) override { Note("roster"); return false; }
    void SetRobotVersionUpMark(int32_t id, bool on) override {
        Note(on ? "mark robot" : "unmark robot", id);
        // The set mirrors the current marks, so unmarking a robot that was never marked changes
        // nothing there but still adds a line to calls.
        if (on) robotMarks.insert(id); else robotMarks.erase(id);
    }
    void SetPilotVersionUpMark(int32_t id, bool on) override {
        Note(on ? "mark pilot" : "unmark pilot", id);
        if (on) pilotMarks.insert(id); else pilotMarks.erase(id);
    }
    // Answers from the marks set through this model, so code that marks a robot and asks later
    // sees its own mark.
    bool IsRobotVersionUpMarkSet(int32_t id) override { return robotMarks.count(id) != 0; }
    bool SecondListHasRobot(int32_t) override { return true; }
    // The partner ids are the same for every unit, and 77 for robots differs from 88 for pilots,
    // so a mix-up shows in the records.
    int32_t PartnerRobotOfPilot(int32_t) override { return 77; }
    int32_t PartnerPilotOfRobot(int32_t) override { return 88; }
    void SnapshotUnitIdPairs() override { Note("snapshot"); }
    void RestoreUnitIdPairs() override { Note("restore"); }
    // Both ids are passed by reference and left as they came in.
    void ResolveFormVariant(int32_t&, int32_t&) override {}
    bool CheckLinkedIdsFlag(int32_t id) override { return linkedIdRobots.count(id) != 0; }
    void TakeSecondListUnitFromSlot(int32_t id, int32_t) override { Note("take", id); }
    bool ExecuteEntryOperation(const UnitEntryRecord& entry) override {
        Note("perform", entry.robotId);
        // A copy is kept, so later changes to the caller's record do not show here.
        performed.push_back(entry);
        return true;
    }
    void SetMainListPilotLevelFromExp(int32_t id) override { Note("level", id); }
    void MarkUnitListsDirty() override { Note("dirty"); }
    bool IsPairedRobotIdSet3(int32_t) override { return false; }
    bool IsFirstOfRobotIdSet3(int32_t) override { return false; }
    // Every robot counts as paired in set 1 but never as the first of its pair, while set 3 has no
    // pairs at all.
    bool IsPairedRobotIdSet1(int32_t) override { return true; }
    bool IsFirstOfRobotIdPairSet1(int32_t) override { return false; }
    void TestUnitRelation(vela::mt::Coordinator*, int32_t id, int32_t kind) override {
        Note("relation", id);
        // Robot 120 with kind 3 is stored as 1203; the two can be told apart as long as kind stays
        // within 0 to 9.
        relations.push_back(id * 10 + kind);
    }
    // The flags are noted as a signed number, so a word with all bits set becomes -1 and leaves
    // just "rebuild".
    void RebuildTagsAndUnits(uint32_t flags) override { Note("rebuild", static_cast<int32_t>(flags)); }
    void ResetPilotForNewGame(int32_t id) override { Note("reset pilot", id); }
    bool IsFixedPilotRobotPair(int32_t, int32_t) override { return false; }
    void SetRobotEquipFlag(int32_t id) override { Note("equip", id); }
    vela::mt::Coordinator* GroupedUnitOfRobot(int32_t) override { return nullptr; }
    // Only the id changed from is noted; the new one is dropped, here and for pilots.
    void RecordRobotChange(int32_t from, int32_t) override { Note("robot change", from); }
    void RecordPilotChange(int32_t from, int32_t) override { Note("pilot change", from); }
    vela::mt::Coordinator* RiddenUnit(int32_t, int32_t) override { return nullptr; }
    bool IsLinkedRobotId(int32_t) override { return false; }
    vela::mt::Coordinator* SecondListUnit(int32_t, int32_t) override { return nullptr; }
    void ClearRecordMarks(uint32_t) override {}
    void CollectLinkedRobotUnits(vela::mt::Coordinator*, EntryUnitList&) override {}
    bool HasGroupRecord(vela::mt::Coordinator*) override { return false; }
    void ApplyToLinkedUnits(vela::mt::Coordinator*, bool) override {}
    void ShareGroupRecord(vela::mt::Coordinator*, vela::mt::Coordinator*) override {}
    void MarkLinkedUnitsHandled(vela::mt::Coordinator*) override {}
    bool UpdateAddedUnitLayers(const EntryUnitList&, bool) override { Note("layers"); return false; }
    void ApplyEntryValues(const UnitEntryRecord& entry) override { Note("values", entry.robotId); }
    void ApplySpecialEntryPairing() override { Note("pairing"); }
    bool HasMotionExecution() override { return false; }
    void TriggerMotionsForUnits(const EntryUnitList&) override { Note("motions"); }
    void ShareRiddenGroupRecord(vela::mt::Coordinator*) override {}
    bool Exchange(int32_t id) override { Note("exchange", id); return true; }
    bool AddParameta(int32_t id, int16_t, int16_t, int16_t) override { Note("parameta", id); return true; }
    bool ResetTraining(int32_t) override { return false; }
    bool TeamDissolution(int32_t, int32_t) override { return false; }
    bool ReassignUnitToSquad(const UnitEntryRecord& entry, bool) override {
        // Kept in squadEdits only, with no line in calls, and answered with false.
        squadEdits.push_back(entry);
        return false;
    }
};

}  // namespace testsupport
