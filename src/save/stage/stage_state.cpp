/*
 * Copies chosen fields of the live pilots, robots and progress record into one packed StageState
 * and writes them back, driven by tables of byte runs. TakeProgressSnapshot clears the record
 * before filling it, which also empties the change list; RecordPilotChange and RecordRobotChange
 * add to that list afterwards. RestoreProgressSnapshot puts the saved pieces back without reading
 * the change list. RestoreUnitsAfterGameOver undoes the listed replacements first and then writes
 * the saved unit values, leaving the progress record, unit lists and squads alone.
 */
#include "save/stage/stage_state.h"

#include "app/progress/game_progress.h"
#include "data/records/unit_objects.h"
#include "data/resources/resource_tables.h"
#include "data/saves/marshal_list_coord.h"
#include "data/squads/tag_save_blocks.h"
#include "rules/pilots/pilot_values.h"
#include "save/stage/stage_backup.h"

#include <cstring>

namespace {

// A run of bytes copied between two records: its place in the first and in the second, and its length.
struct ByteRun {
    // Offset on the live side in the snapshot tables. CopyRun reads here and CopyRunBack writes
    // here, so one table serves both directions.
    std::size_t from;
    std::size_t to;
    std::size_t size;
};

// Pilot record -> pilot entry.
constexpr ByteRun kPilotEntryRuns[] = {
    {94, offsetof(StagePilotEntry, killCount), 2},
    {76, offsetof(StagePilotEntry, statTraining), 12},
    {72, offsetof(StagePilotEntry, terrainTraining), 4},
    {158, offsetof(StagePilotEntry, skillProgram), 112},
    {270, offsetof(StagePilotEntry, programTail), 8},
};
// The run tables hold bare offsets, so this check stops the build when one of these fields moves;
// otherwise the copy would take the wrong bytes without any error.
static_assert(offsetof(PilotData, killCount) == 94 && offsetof(PilotData, statTraining) == 76 &&
              offsetof(PilotData, terrainTraining) == 72 && offsetof(PilotData, skillProgram) == 158);
// Robot record -> robot entry: the part slots.
constexpr ByteRun kRobotEntryRun = {offsetof(RobotData, parts), offsetof(StageRobotEntry, parts), 16};

// Progress record -> repeat point; the flag words first (a restore clears them before the pieces go back).
constexpr ByteRun kProgressFlagRun = {56, offsetof(StageState, progressFlags), 162};
// The last two runs touch in the progress record, 676 + 3072 = 3748, but stay separate because
// StageState keeps the unit lists and squads between them, from 85'684 up to 147'416.
constexpr ByteRun kProgressRuns[] = {
    kProgressFlagRun,
    {6410, offsetof(StageState, progress6410), 8},
    {220, offsetof(StageState, progressByte220), 1},
    {24, offsetof(StageState, progress24), 4},
    {28, offsetof(StageState, progress28), 4},
    {676, offsetof(StageState, ruleEntries), 3072},
    {3748, offsetof(StageState, progressEntries), kStageProgressEntryCount * kStageProgressEntrySize},
};
static_assert(offsetof(GameProgress, gameFlags) == 56 && offsetof(GameProgress, pointCounter) == 220 &&
              offsetof(GameProgress, chips) == 24 && offsetof(GameProgress, ruleEntries) == 676 &&
              offsetof(GameProgress, skillPrograms) == 3748);

// What a pilot change gives back to the first pilot from its replacement.
constexpr ByteRun kPilotChangeRuns[] = {
    {44, 44, 4}, {48, 48, 4}, {100, 100, 1}, {92, 92, 2}, {94, 94, 2}, {96, 96, 2}, {70, 70, 2},
    {76, 76, 12}, {72, 72, 4}, {158, 158, 112}, {270, 270, 8},
};
constexpr std::size_t kPilotStatusByte = 464;   // bit 0: the pilot is active
constexpr std::size_t kPilotClearedOnRetry = 104;  // u16 cleared when a retry restores the pilot
constexpr std::size_t kRobotStatusByte = 128;   // bit 0: the robot is active
// The high nibbles of these four bytes have to survive a level change, which is why they are
// written through LowNibbleFrom.
constexpr std::size_t kRobotUpgradeBytes = 129; // 129..132: low nibbles are upgrade levels
constexpr std::size_t kRobotWeaponLevel = 45;

// Byte view of a record, so that run offsets can be added directly. It points into the record
// itself, so writes through it change the live data.
template <class T>
uint8_t* BytesOf(T& record) {
    return reinterpret_cast<uint8_t*>(&record);
}
template <class T>
const uint8_t* BytesOf(const T& record) {
    return reinterpret_cast<const uint8_t*>(&record);
}

void CopyRun(const ByteRun& run, const uint8_t* from, uint8_t* to) { std::memcpy(to + run.to, from + run.from, run.size); }
// The inverse of CopyRun, with `from` as the packed side: for the kill count run it reads 2 bytes
// at entry offset 4 and writes them at 94 of the pilot record.
void CopyRunBack(const ByteRun& run, const uint8_t* from, uint8_t* to) {
    std::memcpy(to + run.from, from + run.to, run.size);
}

// Each entry is 24 bytes: the first four become -1 and the other 20 stay zero. Entry 2, for
// example, has its -1 at bytes 48..51.
void WriteProgressEntryDefaults(uint8_t* entries) {
    std::memset(entries, 0, kStageProgressEntryCount * kStageProgressEntrySize);
    const int32_t none = -1;
    for (int i = 0; i < kStageProgressEntryCount; ++i) std::memcpy(entries + i * kStageProgressEntrySize, &none, 4);
}

void WritePilotValues(const StagePilotEntry& entry, PilotData& record) {
    for (const ByteRun& run : kPilotEntryRuns) CopyRunBack(run, BytesOf(entry), BytesOf(record));
}

void WriteRobotValues(const StageRobotEntry& entry) {
    RobotData* robot = FindRobotRecord(entry.robotId);
    if (robot != nullptr) CopyRunBack(kRobotEntryRun, BytesOf(entry), BytesOf(*robot));
}

// Null both when no slot has the id and when the slot has no record, so callers need one check.
PilotData* FindPilotOfId(int32_t pilotId) {
    PilotObject* slot = FindPilotSlot(pilotId);
    return slot != nullptr ? slot->data : nullptr;
}

void SetBit0(uint8_t& byte, bool on) { byte = static_cast<uint8_t>(on ? byte | 1 : byte & ~1); }

// Swaps the active bits back and copies the replacement's current values over the first pilot's.
// With either record missing nothing changes, so one active bit is not flipped without the other.
void UndoPilotChange(const StageChangeEntry& change) {
    PilotData* first = FindPilotOfId(change.firstId);
    PilotData* replacement = FindPilotOfId(change.currentId);
    if (first == nullptr || replacement == nullptr) return;
    SetBit0(BytesOf(*first)[kPilotStatusByte], true);
    SetBit0(BytesOf(*replacement)[kPilotStatusByte], false);
    for (const ByteRun& run : kPilotChangeRuns) CopyRun(run, BytesOf(*replacement), BytesOf(*first));
}

// Takes the level from `source` and keeps the high nibble of `byte`: 0x53 with source 0x27 gives
// 0x57.
uint8_t LowNibbleFrom(uint8_t byte, uint8_t source) { return static_cast<uint8_t>((byte & 0xF0) | (source & 0x0F)); }

void UndoRobotChange(const StageChangeEntry& change) {
    RobotData* first = FindRobotRecord(change.firstId);
    RobotData* replacement = FindRobotRecord(change.currentId);
    if (first == nullptr || replacement == nullptr) return;
    uint8_t* a = BytesOf(*first);
    const uint8_t* b = BytesOf(*replacement);
    SetBit0(a[kRobotStatusByte], true);
    SetBit0(BytesOf(*replacement)[kRobotStatusByte], false);
    for (std::size_t i = kRobotUpgradeBytes; i < kRobotUpgradeBytes + 3; ++i) a[i] = LowNibbleFrom(a[i], b[i]);
    a[kRobotWeaponLevel] = b[kRobotWeaponLevel];
    // The fourth byte, 132, follows another rule: the first robot keeps its own level when it has
    // one and takes the replacement's only when its level is 0.
    const std::size_t last = kRobotUpgradeBytes + 3;
    if ((a[last] & 0x0F) == 0) a[last] = LowNibbleFrom(a[last], b[last]);
}

// Folds successive replacements into one entry. After 5 to 9, recording 9 to 12 turns {5, 9} into
// {5, 12}, and recording 12 to 5 then frees the entry. The kind is compared too, so a pilot and a
// robot with the same id do not mix.
void RecordChange(StageState& record, int32_t kind, int32_t firstId, int32_t newId) {
    // Without this check, reporting 5 to 9 twice would take a second free entry.
    for (const StageChangeEntry& entry : record.changes) {
        if (entry.kind == kind && entry.firstId == firstId && entry.currentId == newId) return;
    }
    StageChangeEntry* chain = nullptr;
    StageChangeEntry* free = nullptr;
    for (StageChangeEntry& entry : record.changes) {
        if (chain == nullptr && entry.kind == kind && entry.currentId == firstId) chain = &entry;
        if (free == nullptr && entry.kind == kStageChangeFree) free = &entry;
    }
    // A chain is preferred to a free entry, so moving one on still works when the list is full.
    if (chain != nullptr) {
        if (chain->firstId == newId) {
            *chain = StageChangeEntry{kStageChangeFree, 0, 0, {}};
        } else {
            chain->currentId = newId;
        }
        return;
    }
    if (free != nullptr) *free = StageChangeEntry{kind, firstId, newId, {}};
}

}  // namespace

void StageState::Clear() {
    // Zeroing also sets every change kind to kStageChangeFree. It must come first, since the steps
    // below write their own defaults over it.
    std::memset(this, 0, sizeof *this);
    for (StagePilotEntry& entry : pilots) entry.pilotId = -1;
    for (StageRobotEntry& entry : robots) entry.robotId = -1;
    vela::mt::InitImage(vela::mt::SaveImage(stageDataBlock));
    const rask::mt::TagSaveRecord empty = rask::mt::DefaultTagSaveRecord();
    for (int i = 0; i < rask::mt::kSavedPlayerTagCount; ++i) {
        std::memcpy(playerTags + i * sizeof empty, &empty, sizeof empty);
    }
    WriteProgressEntryDefaults(progressEntries);
}

StageState& GetStageState() {
    // Built on the first call, when the constructor runs Clear, so it is a valid empty record even
    // before a snapshot is taken.
    static StageState state;
    return state;
}

void TakeProgressSnapshot(StageState& record) {
    record.Clear();
    PilotObject* pilots = nullptr;
    PilotObject* pilotsEnd = nullptr;
    GetPilotSlots(pilots, pilotsEnd);
    int n = 0;
    for (PilotObject* slot = pilots; slot != pilotsEnd && n < kStagePilotEntryCount; ++slot) {
        // Skipped slots do not advance n, so the entries are packed. A restore finds the pilot by
        // the stored id, not by position.
        if (slot->data == nullptr || slot->definition == nullptr || slot->definition->baseStats[0] == 0) continue;
        StagePilotEntry& entry = record.pilots[n++];
        entry.pilotId = slot->definition->pilotId;
        for (const ByteRun& run : kPilotEntryRuns) CopyRun(run, BytesOf(*slot->data), BytesOf(entry));
    }
    RobotObject* robots = nullptr;
    RobotObject* robotsEnd = nullptr;
    GetRobotSlots(robots, robotsEnd);
    n = 0;
    for (RobotObject* slot = robots; slot != robotsEnd && n < kStageRobotEntryCount; ++slot) {
        if (slot->data == nullptr || slot->definition == nullptr || (slot->definition->flags & kRobotFixed) == 0) {
            continue;
        }
        StageRobotEntry& entry = record.robots[n++];
        entry.robotId = slot->definition->robotId;
        CopyRun(kRobotEntryRun, BytesOf(*slot->data), BytesOf(entry));
    }
    const uint8_t* progress = BytesOf(GetGameProgress());
    for (const ByteRun& run : kProgressRuns) CopyRun(run, progress, BytesOf(record));
    SaveMarshalBlock(std::span<uint8_t, kStageDataBlockSize>(record.stageDataBlock));
    rask::mt::SavePlayerTagsBlock(std::span<uint8_t, kPlayerTagsBlockSize>(record.playerTags));
}

void RestoreProgressSnapshot(const StageState& record) {
    uint8_t* progress = BytesOf(GetGameProgress());
    std::memset(progress + kProgressFlagRun.from, 0, kProgressFlagRun.size);
    for (const ByteRun& run : kProgressRuns) CopyRunBack(run, BytesOf(record), progress);
    // Neither the pilot runs nor the robot run include the active bits, so these loops do not undo
    // replacements made since the snapshot.
    for (const StagePilotEntry& entry : record.pilots) {
        if (entry.pilotId == -1) continue;
        if (PilotData* pilot = FindPilotOfId(entry.pilotId); pilot != nullptr) WritePilotValues(entry, *pilot);
    }
    for (const StageRobotEntry& entry : record.robots) {
        if (entry.robotId != -1) WriteRobotValues(entry);
    }
    LoadMarshalBlock(std::span<const uint8_t, kStageDataBlockSize>(record.stageDataBlock));
    // The squads' load rebuilds the party lists.
    rask::mt::LoadPlayerTagsBlock(std::span<const uint8_t, kPlayerTagsBlockSize>(record.playerTags));
}

void RestoreUnitsAfterGameOver(const StageState& record) {
    // The changes go first: undoing one copies the replacement's kill count, training and programs
    // to the first pilot, and the saved entries below must then overwrite them. Values outside the
    // saved runs, such as the two bytes at 92, are not written again from the record.
    for (const StageChangeEntry& change : record.changes) {
        if (change.kind == kStageChangePilot) UndoPilotChange(change);
        if (change.kind == kStageChangeRobot) UndoRobotChange(change);
    }
    for (const StagePilotEntry& entry : record.pilots) {
        if (entry.pilotId == -1) continue;
        PilotObject* slot = FindPilotSlot(entry.pilotId);
        if (slot == nullptr || slot->data == nullptr) continue;
        WritePilotValues(entry, *slot->data);
        // Cleared before the refresh, so that the re-evaluation starts from the zero.
        std::memset(BytesOf(*slot->data) + kPilotClearedOnRetry, 0, 2);
        RefreshPilotFromDefinition(slot, kRefreshAll);
    }
    for (const StageRobotEntry& entry : record.robots) {
        if (entry.robotId != -1) WriteRobotValues(entry);
    }
}

void RecordPilotChange(StageState& record, int32_t firstId, int32_t newId) {
    RecordChange(record, kStageChangePilot, firstId, newId);
}

void RecordRobotChange(StageState& record, int32_t firstId, int32_t newId) {
    RecordChange(record, kStageChangeRobot, firstId, newId);
}
