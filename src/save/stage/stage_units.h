// Unit records kept by position: the stage unit block (the fixed robots and pilots that persist between stages) and
// the unit snapshot of the system image (every robot and pilot record, the weapon gauges and the group records).
// Both are filled and applied by walking the resource tables' slots in order, so a block applies only to the same
// set and order of slots it was taken from.
#pragma once
#include "data/records/data_model_state.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "data/resources/resource_tables.h"
#include "save/images/save_sections.h"

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr int kStageBlockRobotCount = 320;
inline constexpr int kStageBlockPilotCount = 256;

struct StageUnitBlock {
    uint8_t robots[kStageBlockRobotCount][sizeof(RobotData)];  // packed, the rest zero
    uint8_t pilots[kStageBlockPilotCount][sizeof(PilotData)];
};
static_assert(sizeof(StageUnitBlock) == kStageUnitBlockSize);
static_assert(offsetof(StageUnitBlock, pilots) == 43'520);

inline constexpr std::size_t kWeaponGaugeSaveSize = 42;  // the 21 gauges of a weapon table

struct UnitSnapshot {
    uint8_t robots[kRobotSlotCount][sizeof(RobotData)];
    uint8_t pilots[kPilotSlotCount][sizeof(PilotData)];
    uint8_t gauges[kRobotSlotCount][kWeaponGaugeSaveSize];
    uint8_t zero[2];
    uint8_t groups[kRobotGroupRecordCount][sizeof(RobotGroupRecord)];
};
static_assert(sizeof(UnitSnapshot) == kUnitSnapshotSize);
static_assert(offsetof(UnitSnapshot, pilots) == 115'192);
static_assert(offsetof(UnitSnapshot, gauges) == 581'528);
static_assert(offsetof(UnitSnapshot, groups) == 617'104);
static_assert(kWeaponGaugeSaveSize == 2 * kWeaponSlotCount);

// The robot records of the fixed robots (robot definition flag bit 36), then the pilot records of the fixed pilots
// (0x80000), each in slot order; never more than 320 robots and 256 pilots: the rest are left out.
void BackupFlaggedCoordinators(StageUnitBlock& block);
// The n-th fixed robot (pilot) receives the n-th stored record; then every pilot record is re-linked to its
// definition, the protagonists' names are re-pointed and every unit and pilot is refreshed.
void RestoreFlaggedCoordinators(const StageUnitBlock& block);
// The same through a temporary block and the block's section copier (the images' builders and appliers).
void SaveStageUnitBlock(std::span<uint8_t, kStageUnitBlockSize> section);
void LoadStageUnitBlock(std::span<const uint8_t, kStageUnitBlockSize> section);

// Every robot and pilot slot's record and every weapon table's gauges, packed in slot order, and the 212 group
// records whole (each record's key at 28 set to its index first); built in a temporary buffer.
void SaveUnitSnapshot(std::span<uint8_t, kUnitSnapshotSize> section);
// The same walk back; the pilot records are re-linked and the protagonists' names re-pointed.
void LoadUnitSnapshot(std::span<const uint8_t, kUnitSnapshotSize> section);
