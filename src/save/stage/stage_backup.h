// The stage backup area: the state between maps, kept while a bonus scenario is played and carried by
// "SYSTEM.BIN" byte for byte. Beside it the copy of chosen progress fields between the live record and the backup's
// copy, the reset of the game's layers a restore starts with, and the marshalled unit lists' wrappers.
#pragma once
#include "save/images/save_sections.h"
#include "save/stage/stage_units.h"

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t kStageBackupExtraSize = 128;

struct StageBackupArea {
    uint8_t progress[kGameProgressSize];
    StageUnitBlock units;
    uint8_t playerTags[kPlayerTagsBlockSize];
    uint8_t stageDataBlock[kStageDataBlockSize];
    uint8_t extra[kStageBackupExtraSize];  // the caller's data
    uint8_t zero[4];
};
static_assert(sizeof(StageBackupArea) == kStageBackupAreaSize);
static_assert(offsetof(StageBackupArea, units) == 8000);
static_assert(offsetof(StageBackupArea, playerTags) == 172'352);
static_assert(offsetof(StageBackupArea, stageDataBlock) == 214'592);
static_assert(offsetof(StageBackupArea, extra) == 234'084);

// The game's backup area.
StageBackupArea& GetStageBackupArea();

// Clears the area and fills it: the play time brought up to date, the progress record, the fixed units, the unit
// lists, the player's squads and min(length, 128) bytes of `extra` (none for null).
void TakeStageBackup(const void* extra, std::size_t length);
// The layers reset (no model rebuild, UI tasks closed), the progress record, unit lists, fixed units and squads
// back, min(length, 128) bytes of extra data into `extraOut` (none for null), every unit-list refresh bit set, the
// stage's package loaded and waited for, BGM track -2 requested.
void RestoreStageBackup(void* extraOut, std::size_t length);

// Which way and what CopyGameStateBackup copies.
inline constexpr uint32_t kBackupToLive = 1;
inline constexpr uint32_t kLiveToBackup = 2;
inline constexpr uint32_t kBackupFlagWords = 4;   // also the 162 bytes at 56
inline constexpr uint32_t kBackupEventBlock = 8;  // also the 800 bytes at 6420
// The platoon name, the option bytes 659 and 662..672, 5296 and the 64 bytes at 5297, 6381..6383, the values at 6384
// and 6386 and the two name records between the live record and the backup's copy (bit 1 into the live record, else
// bit 2 into the copy, else nothing); the protagonists' names re-pointed afterwards.
void CopyGameStateBackup(uint32_t flags);

// With rebuildModel the unit data model is destroyed first; it is made when missing; with resetUi every UI task
// closes; the player's squads are made when none exist; the unit lists are marked dirty.
void ResetGameLayers(bool rebuildModel, bool resetUi);

// The marshalled unit lists: a fresh block filled from the director (left fresh without one), and applied.
void SaveMarshalBlock(std::span<uint8_t, kStageDataBlockSize> block);
void LoadMarshalBlock(std::span<const uint8_t, kStageDataBlockSize> block);
