/*
 * Packs live robot and pilot records, weapon gauges and group records into plain byte blocks and
 * applies them again. Saving and loading both go through WalkSlots with the same test, so a record
 * is matched by its count among the passing slots and no id is compared. The section functions
 * build or unpack a temporary block and leave the transfer to the block's copier. Every load ends
 * by relinking the pilots and names, after the last record is in place.
 */
#include "save/stage/stage_units.h"

#include "data/director/group_records.h"
#include "data/records/master_rows.h"
#include "data/records/unit_objects.h"
#include "rules/protagonist_names.h"
#include "rules/roster/unit_transfers.h"

#include <cstring>
#include <memory>

namespace {

bool IsFixedRobot(const RobotObject& slot) {
    return slot.data != nullptr && slot.definition != nullptr && (slot.definition->flags & kRobotFixed) != 0;
}

bool IsFixedPilot(const PilotObject& slot) {
    return slot.data != nullptr && slot.definition != nullptr && (slot.definition->flags & kPilotFixed) != 0;
}

// -1 stands for a slot without a definition; RestorePilot passes this id on with the stored bytes.
int32_t SlotPilotId(const PilotObject& slot) { return slot.definition != nullptr ? slot.definition->pilotId : -1; }

void StoreRobot(const RobotData& record, uint8_t (&out)[sizeof(RobotData)]) { std::memcpy(out, &record, sizeof out); }

void StorePilot(const PilotData& record, uint8_t (&out)[sizeof(PilotData)]) {
    SavePilotData(record, std::span<uint8_t, sizeof(PilotData)>(out));
}

void RestoreRobot(RobotData& record, const uint8_t (&stored)[sizeof(RobotData)]) {
    std::memcpy(&record, stored, sizeof record);
}

void RestorePilot(const PilotObject& slot, const uint8_t (&stored)[sizeof(PilotData)]) {
    RestorePilotData(*slot.data, std::span<const uint8_t, sizeof(PilotData)>(stored), SlotPilotId(slot));
}

// Calls visit(slot, n) for the first `capacity` slots that pass the test, n counting them from 0.
template <class Slot, class Test, class Visit>
void WalkSlots(Slot* begin, Slot* end, int capacity, Test test, Visit visit) {
    // n advances only for slots that pass: if slots 0 and 2 pass, they are visited as 0 and 1.
    // Saving and loading therefore need the same test, or records shift to other units. The walk
    // stops at `capacity`, which keeps n inside the target array.
    int n = 0;
    for (Slot* slot = begin; slot != end && n < capacity; ++slot) {
        if (test(*slot)) visit(*slot, n++);
    }
}

bool HasRobotRecord(const RobotObject& slot) { return slot.data != nullptr; }
bool HasPilotRecord(const PilotObject& slot) { return slot.data != nullptr; }

// What every restore of pilot records ends with.
void RelinkPilotsAndNames() {
    // Covers all pilots at once, so it runs once after the walk and not for each restored record.
    RelinkAllPilotRecords();
    ApplyProtagonistNames();
}

}  // namespace

void BackupFlaggedCoordinators(StageUnitBlock& block) {
    // The walks may fill fewer places than the block has, and the block holds no count, so the
    // unused places must not keep old bytes.
    std::memset(&block, 0, sizeof block);
    RobotObject* robots = nullptr;
    RobotObject* robotsEnd = nullptr;
    GetRobotSlots(robots, robotsEnd);
    WalkSlots(robots, robotsEnd, kStageBlockRobotCount, IsFixedRobot,
              [&](const RobotObject& slot, int n) { StoreRobot(*slot.data, block.robots[n]); });
    PilotObject* pilots = nullptr;
    PilotObject* pilotsEnd = nullptr;
    GetPilotSlots(pilots, pilotsEnd);
    WalkSlots(pilots, pilotsEnd, kStageBlockPilotCount, IsFixedPilot,
              [&](const PilotObject& slot, int n) { StorePilot(*slot.data, block.pilots[n]); });
}

// Depends on the fixed units being the same ones, in the same order, as at the backup. One more
// fixed robot at the front would give each later one its predecessor's record.
void RestoreFlaggedCoordinators(const StageUnitBlock& block) {
    RobotObject* robots = nullptr;
    RobotObject* robotsEnd = nullptr;
    GetRobotSlots(robots, robotsEnd);
    WalkSlots(robots, robotsEnd, kStageBlockRobotCount, IsFixedRobot,
              [&](const RobotObject& slot, int n) { RestoreRobot(*slot.data, block.robots[n]); });
    PilotObject* pilots = nullptr;
    PilotObject* pilotsEnd = nullptr;
    GetPilotSlots(pilots, pilotsEnd);
    WalkSlots(pilots, pilotsEnd, kStageBlockPilotCount, IsFixedPilot,
              [&](const PilotObject& slot, int n) { RestorePilot(slot, block.pilots[n]); });
    RelinkPilotsAndNames();
    // Comes after the relinking, so the refresh works on pilots tied to their definitions again.
    // LoadUnitSnapshot has no such step.
    RefreshAllUnitsAndPilots(false);
}

void SaveStageUnitBlock(std::span<uint8_t, kStageUnitBlockSize> section) {
    // The block takes 164'352 bytes, so it lives on the heap and not on the stack.
    const auto block = std::make_unique<StageUnitBlock>();
    BackupFlaggedCoordinators(*block);
    CopyStageUnitBlock(
        std::span<const uint8_t, kStageUnitBlockSize>(reinterpret_cast<const uint8_t*>(block.get()), sizeof *block),
        section);
}

void LoadStageUnitBlock(std::span<const uint8_t, kStageUnitBlockSize> section) {
    const auto block = std::make_unique<StageUnitBlock>();
    CopyStageUnitBlock(section,
                       std::span<uint8_t, kStageUnitBlockSize>(reinterpret_cast<uint8_t*>(block.get()), sizeof *block));
    RestoreFlaggedCoordinators(*block);
}

void SaveUnitSnapshot(std::span<uint8_t, kUnitSnapshotSize> section) {
    const auto snapshot = std::make_unique<UnitSnapshot>();
    // Zeros remain behind the last packed record of each array and in the two filler bytes before
    // the groups.
    std::memset(snapshot.get(), 0, sizeof *snapshot);
    RobotObject* robots = nullptr;
    RobotObject* robotsEnd = nullptr;
    GetRobotSlots(robots, robotsEnd);
    WalkSlots(robots, robotsEnd, kRobotSlotCount, HasRobotRecord,
              [&](const RobotObject& slot, int n) { StoreRobot(*slot.data, snapshot->robots[n]); });
    PilotObject* pilots = nullptr;
    PilotObject* pilotsEnd = nullptr;
    GetPilotSlots(pilots, pilotsEnd);
    WalkSlots(pilots, pilotsEnd, kPilotSlotCount, HasPilotRecord,
              [&](const PilotObject& slot, int n) { StorePilot(*slot.data, snapshot->pilots[n]); });
    WeaponTable* tables = nullptr;
    WeaponTable* tablesEnd = nullptr;
    GetWeaponTables(tables, tablesEnd);
    // A table counts only when its first gauge exists, so n is the place among such tables and not
    // a robot's slot number. The load repeats this test exactly.
    WalkSlots(tables, tablesEnd, kRobotSlotCount, [](const WeaponTable& t) { return t.gauges[0] != nullptr; },
              [&](const WeaponTable& table, int n) {
                  // Each gauge is stored low byte first: 300 is 0x012C and becomes 0x2C, 0x01. A
                  // missing gauge is stored as 0, which keeps the later ones at their fixed
                  // places.
                  for (int k = 0; k < kWeaponSlotCount; ++k) {
                      const uint16_t gauge = table.gauges[k] != nullptr ? *table.gauges[k] : 0;
                      snapshot->gauges[n][2 * k] = static_cast<uint8_t>(gauge);
                      snapshot->gauges[n][2 * k + 1] = static_cast<uint8_t>(gauge >> 8);
                  }
              });
    // Writes the keys into the live pool itself, so it has to precede the copy; saving a snapshot
    // thus changes the live group records.
    NumberRobotGroupRecords();
    std::memcpy(snapshot->groups, GetRobotGroupPool(), sizeof snapshot->groups);
    CopyUnitSnapshot(
        std::span<const uint8_t, kUnitSnapshotSize>(reinterpret_cast<const uint8_t*>(snapshot.get()), sizeof *snapshot),
        section);
}

void LoadUnitSnapshot(std::span<const uint8_t, kUnitSnapshotSize> section) {
    const auto snapshot = std::make_unique<UnitSnapshot>();
    CopyUnitSnapshot(section,
                     std::span<uint8_t, kUnitSnapshotSize>(reinterpret_cast<uint8_t*>(snapshot.get()), sizeof *snapshot));
    RobotObject* robots = nullptr;
    RobotObject* robotsEnd = nullptr;
    GetRobotSlots(robots, robotsEnd);
    WalkSlots(robots, robotsEnd, kRobotSlotCount, HasRobotRecord,
              [&](const RobotObject& slot, int n) { RestoreRobot(*slot.data, snapshot->robots[n]); });
    PilotObject* pilots = nullptr;
    PilotObject* pilotsEnd = nullptr;
    GetPilotSlots(pilots, pilotsEnd);
    WalkSlots(pilots, pilotsEnd, kPilotSlotCount, HasPilotRecord,
              [&](const PilotObject& slot, int n) { RestorePilot(slot, snapshot->pilots[n]); });
    WeaponTable* tables = nullptr;
    WeaponTable* tablesEnd = nullptr;
    GetWeaponTables(tables, tablesEnd);
    WalkSlots(tables, tablesEnd, kRobotSlotCount, [](const WeaponTable& t) { return t.gauges[0] != nullptr; },
              [&](const WeaponTable& table, int n) {
                  for (int k = 0; k < kWeaponSlotCount; ++k) {
                      // There is no live value to write to, so the stored 0 is passed over.
                      if (table.gauges[k] == nullptr) continue;
                      *table.gauges[k] = static_cast<uint16_t>(snapshot->gauges[n][2 * k] |
                                                               snapshot->gauges[n][2 * k + 1] << 8);
                  }
              });
    // The pool is replaced whole, with no test per record, so group records made since the save
    // are overwritten as well.
    std::memcpy(GetRobotGroupPool(), snapshot->groups, sizeof snapshot->groups);
    RelinkPilotsAndNames();
}
