// The repeat point of a stage: the pilots' and robots' values that a retry after a game over gives back, the list of
// units replaced since the point was taken, pieces of the progress record, the marshalled unit lists and the
// player's squads. One record for the whole run; "SYSTEM.BIN" carries it byte for byte, so its positions are part
// of the file format.
#pragma once
#include "save/images/save_sections.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kStagePilotEntryCount = 448;
inline constexpr int kStageRobotEntryCount = 320;
inline constexpr int kStageChangeCount = 32;
inline constexpr int kStageProgressEntryCount = 64;
inline constexpr std::size_t kStageProgressEntrySize = 24;

// Kinds of a change entry.
inline constexpr int32_t kStageChangeFree = 0;
inline constexpr int32_t kStageChangePilot = 1;
inline constexpr int32_t kStageChangeRobot = 2;

#pragma pack(push, 1)
// The values of one pilot (its runtime record's fields at +94, +76..+87, +72..+75, +158..+269 and +270).
struct StagePilotEntry {
    int32_t pilotId;          // -1 empty
    uint16_t killCount;       // +94
    uint16_t statTraining[6]; // +76
    uint8_t terrainTraining[4];  // +72
    uint8_t skillProgram[112];   // +158
    uint8_t programTail[8];      // +270
    uint8_t zero[18];
};
// The part slots of one robot (its runtime record's bytes +80..+95).
struct StageRobotEntry {
    int32_t robotId;  // -1 empty
    uint8_t parts[16];
    uint8_t zero[12];
};
// A unit replaced since the repeat point: the first id and the one that stands in its place now.
struct StageChangeEntry {
    int32_t kind;  // 0 free, 1 pilot, 2 robot
    int32_t firstId;
    int32_t currentId;
    uint8_t zero[4];
};

struct StageState {
    StagePilotEntry pilots[kStagePilotEntryCount];
    StageRobotEntry robots[kStageRobotEntryCount];
    StageChangeEntry changes[kStageChangeCount];
    uint8_t progressFlags[162];     // GameProgress bytes 56..217
    uint8_t progress6410[8];        // GameProgress bytes 6410..6417
    uint8_t progressByte220;
    uint8_t zero82603;
    uint8_t progress24[4];          // GameProgress u32 at 24
    uint8_t progress28[4];          // GameProgress u32 at 28
    uint8_t ruleEntries[3072];      // GameProgress bytes 676..3747
    uint8_t stageDataBlock[kStageDataBlockSize];
    uint8_t playerTags[kPlayerTagsBlockSize];
    uint8_t progressEntries[kStageProgressEntryCount * kStageProgressEntrySize];  // GameProgress bytes 3748..5283
    uint8_t zeroTail[14'888];

    // Every pilot, robot and change entry empty, a fresh marshalled block, default squad records, the progress
    // entries {-1, 0, 0, 0}.
    StageState() { Clear(); }
    void Clear();
};
#pragma pack(pop)

static_assert(sizeof(StagePilotEntry) == 160 && offsetof(StagePilotEntry, skillProgram) == 22 &&
              offsetof(StagePilotEntry, programTail) == 134);
static_assert(sizeof(StageRobotEntry) == 32 && sizeof(StageChangeEntry) == 16);
static_assert(sizeof(StageState) == kStageStateSize);
static_assert(offsetof(StageState, robots) == 71'680);
static_assert(offsetof(StageState, changes) == 81'920);
static_assert(offsetof(StageState, progressFlags) == 82'432);
static_assert(offsetof(StageState, progress6410) == 82'594);
static_assert(offsetof(StageState, progressByte220) == 82'602);
static_assert(offsetof(StageState, progress24) == 82'604);
static_assert(offsetof(StageState, progress28) == 82'608);
static_assert(offsetof(StageState, ruleEntries) == 82'612);
static_assert(offsetof(StageState, stageDataBlock) == 85'684);
static_assert(offsetof(StageState, playerTags) == 105'176);
static_assert(offsetof(StageState, progressEntries) == 147'416);
static_assert(offsetof(StageState, zeroTail) == 148'952);

// The game's repeat point.
StageState& GetStageState();

// Fills the record from the live state: the pilots whose definition's first base stat is not 0 and the robots with
// the fixed flag, in slot order until their entries are used, the progress pieces, the unit lists and the squads.
void TakeProgressSnapshot(StageState& record);
// Back into the live state: the progress pieces (the flag words cleared first), each entry's values into the
// record of its id (ids without one skipped), the unit lists, the squads and the party lists.
void RestoreProgressSnapshot(const StageState& record);
// After a game over: the change list undone, then the pilot entries (each pilot's value at +104 cleared and the
// pilot re-evaluated) and the robot entries; the progress record is not touched.
void RestoreUnitsAfterGameOver(const StageState& record);

// Notes that the unit of `firstId` has been replaced by `newId`: nothing when the entry exists; a replacement of a
// replacement moves its chain on (and frees it when the unit is back to its first id); else the first free entry.
// A full list drops the change.
void RecordPilotChange(StageState& record, int32_t firstId, int32_t newId);
void RecordRobotChange(StageState& record, int32_t firstId, int32_t newId);
