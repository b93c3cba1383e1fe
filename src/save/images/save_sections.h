// The section copiers of the save images: each moves one live record to its place in an image or back, the same
// routine both ways, as an exact byte copy; the progress record and the map state record have a rule on the way.
#pragma once
#include "app/progress/game_progress.h"
#include "data/saves/marshal_list_coord.h"
#include "data/providers/save_blocks.h"

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t kSettingsRecordSize = sizeof(SystemProgress);  // 496
inline constexpr std::size_t kGameProgressSize = sizeof(GameProgress);      // 8000
inline constexpr std::size_t kMapStateRecordSize = 4540;
inline constexpr std::size_t kPlaythroughTableSize = 1792;  // 224 values of 64 bits
inline constexpr std::size_t kStageDataBlockSize = vela::mt::kSaveImageSize;  // the marshalled unit lists
static_assert(kSettingsRecordSize == 496 && kGameProgressSize == 8000 && kStageDataBlockSize == 19492);
// The game's own copies that travel in the images (save/stage/stage_state.h, save/stage/stage_units.h, save/stage/stage_backup.h).
inline constexpr std::size_t kStageStateSize = 163'840;
inline constexpr std::size_t kStageUnitBlockSize = 164'352;
inline constexpr std::size_t kStageBackupAreaSize = 234'216;
inline constexpr std::size_t kUnitSnapshotSize = 647'632;

// Positions of GameProgress the copier reads.
inline constexpr std::size_t kProgressSingleNameRecord = 353;  // the older single name record (271 bytes)
inline constexpr std::size_t kProgressProtagonistKey = 657;    // which of the two name records is the protagonist
inline constexpr std::size_t kProgressNameRecords = 7454;      // the two name records
static_assert(offsetof(GameProgress, oldProtagonist) + 1 == kProgressSingleNameRecord);
static_assert(offsetof(GameProgress, protagonistKey) == kProgressProtagonistKey);
static_assert(offsetof(GameProgress, protagonists) == kProgressNameRecords);

// The map state record's value that the copier never lets arrive as 0.
inline constexpr std::size_t kMapStateStoredValue = 3536;

// Whole byte copies.
void CopySettingsRecord(std::span<const uint8_t, kSettingsRecordSize> source,
                        std::span<uint8_t, kSettingsRecordSize> destination);
void CopyPlaythroughTable(std::span<const uint8_t, kPlaythroughTableSize> source,
                          std::span<uint8_t, kPlaythroughTableSize> destination);
void CopyStageDataBlock(std::span<const uint8_t, kStageDataBlockSize> source,
                        std::span<uint8_t, kStageDataBlockSize> destination);

void CopyStageState(std::span<const uint8_t, kStageStateSize> source, std::span<uint8_t, kStageStateSize> destination);
void CopyStageUnitBlock(std::span<const uint8_t, kStageUnitBlockSize> source,
                        std::span<uint8_t, kStageUnitBlockSize> destination);
void CopyStageBackupArea(std::span<const uint8_t, kStageBackupAreaSize> source,
                         std::span<uint8_t, kStageBackupAreaSize> destination);
void CopyUnitSnapshot(std::span<const uint8_t, kUnitSnapshotSize> source,
                      std::span<uint8_t, kUnitSnapshotSize> destination);

// The bytes, then: unless both name records of the source are valid (day 1..31, month 1..12, profile at most 3),
// the destination's name records are made anew: both reset to the defaults of the source's protagonist key
// (SelectProtagonist; a key other than 0 or 1 counts as 0), then the key's record filled from the source's single
// record. Every name text that arrives is cut to its field and terminated.
void CopyGameProgress(std::span<const uint8_t, kGameProgressSize> source,
                      std::span<uint8_t, kGameProgressSize> destination);
// The bytes, then an i32 of 0 at 3536 is stored as -1.
void CopyMapStateRecord(std::span<const uint8_t, kMapStateRecordSize> source,
                        std::span<uint8_t, kMapStateRecordSize> destination);

// Whether a name record may stand as it is.
bool IsNameRecordValid(const ProtagonistNameRecord& record);
