/*
 * Keeps one copy of the running stage's state in memory and puts it back. TakeStageBackup fills
 * the single static area with the progress record, flagged units, marshal block, player tags and
 * an optional extra block; RestoreStageBackup resets the game layers and loads the same pieces
 * again. CopyGameStateBackup moves only chosen byte ranges of the progress record between the live
 * game and that area, in either direction. The restore relies on an earlier backup, since the area
 * starts out zeroed.
 */
#include "save/stage/stage_backup.h"

#include "app/files/file_loader.h"
#include "app/progress/game_progress.h"
#include "app/progress/play_time.h"
#include "data/game_manager.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/data_model_state.h"
#include "data/saves/marshal_list_coord.h"
#include "data/squads/tag_registry.h"
#include "data/squads/tag_save_blocks.h"
#include "rules/protagonist_names.h"
#include "map/providers/script_bgm.h"
#include "app/files/stage_package.h"
#include "ui/task_manager.h"

#include <algorithm>
#include <cstring>

namespace {

// A byte range of the progress record, given as offset and length.
struct ProgressRange {
    std::size_t first;
    std::size_t size;
};
// What CopyGameStateBackup always copies.
constexpr ProgressRange kBackupRanges[] = {
    {624, 33}, {659, 1}, {662, 11}, {5296, 1}, {5297, 64}, {6381, 3}, {6384, 2}, {6386, 2}, {7454, 542},
};
constexpr ProgressRange kBackupFlagWordRange = {56, 162};
constexpr ProgressRange kBackupEventBlockRange = {6420, 800};
// The ranges are plain numbers, so this stops the build when one of these fields moves. Ranges
// whose start is not listed here have to be checked by hand after a layout change.
static_assert(offsetof(GameProgress, affiliationName) == 624 && offsetof(GameProgress, options) == 659 &&
              offsetof(GameProgress, dataModelByte) == 5296 && offsetof(GameProgress, mapBytes) == 6381 &&
              offsetof(GameProgress, unitDevValue) == 6386 && offsetof(GameProgress, protagonists) == 7454 &&
              offsetof(GameProgress, gameFlags) == 56);

constexpr int kRestoredBgmTrack = -2;
constexpr int kRestoredBgmGroup = -1;

std::span<const uint8_t, kGameProgressSize> LiveProgressBytes() {
    return std::span<const uint8_t, kGameProgressSize>(reinterpret_cast<const uint8_t*>(&GetGameProgress()),
                                                       kGameProgressSize);
}

// A writable view of the live record, not a copy: bytes written through it change the running game
// at once.
std::span<uint8_t, kGameProgressSize> LiveProgressTarget() {
    return std::span<uint8_t, kGameProgressSize>(reinterpret_cast<uint8_t*>(&GetGameProgress()), kGameProgressSize);
}

// Uses the same offset on both sides, so both pointers must be the start of a whole progress
// record.
void CopyRange(const ProgressRange& range, const uint8_t* from, uint8_t* to) {
    std::memcpy(to + range.first, from + range.first, range.size);
}

// Loads the package of the stage the progress record names and waits for it.
void LoadCurrentStagePackage() {
    // One byte longer than the field, so an id that fills it completely is still terminated.
    char stageId[sizeof GetGameProgress().currentScenario + 1] = {};
    std::memcpy(stageId, GetGameProgress().currentScenario, sizeof GetGameProgress().currentScenario);
    if (stageId[0] == '\0') return;
    // When loads were requested, the loop below blocks the caller and pumps the file loader itself
    // until the package is in.
    if (!RequestStageAutoLoads(stageId, true)) return;
    while (UpdateStagePackageLoads(stageId)) PumpFileLoadOnce();
}

}  // namespace

StageBackupArea& GetStageBackupArea() {
    static StageBackupArea area{};
    return area;
}

void TakeStageBackup(const void* extra, std::size_t length) {
    StageBackupArea& area = GetStageBackupArea();
    // Clears what an earlier backup left, so a shorter or missing extra block is followed by
    // zeros.
    std::memset(&area, 0, sizeof area);
    // Has to come before the progress copy, so that what it changes in the live record is part of
    // the backup.
    AccumulatePlayTime();
    CopyGameProgress(LiveProgressBytes(), std::span<uint8_t, kGameProgressSize>(area.progress));
    BackupFlaggedCoordinators(area.units);
    SaveMarshalBlock(std::span<uint8_t, kStageDataBlockSize>(area.stageDataBlock));
    rask::mt::SavePlayerTagsBlock(std::span<uint8_t, kPlayerTagsBlockSize>(area.playerTags));
    if (extra != nullptr) std::memcpy(area.extra, extra, std::min(length, kStageBackupExtraSize));
}

void RestoreStageBackup(void* extraOut, std::size_t length) {
    StageBackupArea& area = GetStageBackupArea();
    // Comes first, because a reset after the loads below would act on the restored state. The game
    // manager is kept, the UI tasks are closed.
    ResetGameLayers(false, true);
    CopyGameProgress(std::span<const uint8_t, kGameProgressSize>(area.progress), LiveProgressTarget());
    LoadMarshalBlock(std::span<const uint8_t, kStageDataBlockSize>(area.stageDataBlock));
    RestoreFlaggedCoordinators(area.units);
    rask::mt::LoadPlayerTagsBlock(std::span<const uint8_t, kPlayerTagsBlockSize>(area.playerTags));
    // Copies at most kStageBackupExtraSize bytes; a longer buffer keeps its remaining bytes
    // unchanged.
    if (extraOut != nullptr) std::memcpy(extraOut, area.extra, std::min(length, kStageBackupExtraSize));
    GetDataModelState().unitListRefresh = 0xFF;
    // Reads the stage id from the live record, so it must follow the progress copy above.
    LoadCurrentStagePackage();
    RequestScriptBgm(kRestoredBgmTrack, kRestoredBgmGroup, 0);
}

void CopyGameStateBackup(uint32_t flags) {
    uint8_t* live = reinterpret_cast<uint8_t*>(&GetGameProgress());
    uint8_t* backup = GetStageBackupArea().progress;
    const uint8_t* from = nullptr;
    uint8_t* to = nullptr;
    // When both direction flags are set, backup to live wins; with neither, the function returns
    // without touching anything.
    if ((flags & kBackupToLive) != 0) {
        from = backup;
        to = live;
    } else if ((flags & kLiveToBackup) != 0) {
        from = live;
        to = backup;
    } else {
        return;
    }
    for (const ProgressRange& range : kBackupRanges) CopyRange(range, from, to);
    // The flag words and the event block are copied only on request, so by default the target
    // keeps its own.
    if ((flags & kBackupFlagWords) != 0) CopyRange(kBackupFlagWordRange, from, to);
    if ((flags & kBackupEventBlock) != 0) CopyRange(kBackupEventBlockRange, from, to);
    ApplyProtagonistNames();
}

void ResetGameLayers(bool rebuildModel, bool resetUi) {
    // The destroy must precede the Instance call, so that the steps below work on the new manager.
    if (rebuildModel) DestroyGameManager();
    GameManager::Instance();
    if (resetUi) CloseAllUITasks();
    rask::mt::BuildPlayerTags();
    vela::mt::MarkUnitListsDirty();
}

void SaveMarshalBlock(std::span<uint8_t, kStageDataBlockSize> block) {
    // Prepares the block before Save writes into it; the reverse order would lose the saved data.
    vela::mt::InitImage(block);
    vela::mt::Marshal::Instance()->Save(block);
}

void LoadMarshalBlock(std::span<const uint8_t, kStageDataBlockSize> block) { vela::mt::Marshal::Instance()->Load(block); }
