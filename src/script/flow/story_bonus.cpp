/*
 * Plays a bonus scenario on top of a stage backup. SelectBonusScenario stores the pending id and
 * sets the row's flag, StartBonusScenario takes the backup and requests a soft reset, and
 * EnterBonusScenario then sets the stage up from the pending id. At the end FinishBonusScenario
 * restores the display settings and LeaveBonusScenario restores the backup and clears the flags.
 * The pending id lives in a buffer of this unit between those calls, so selection has to come
 * before entry.
 */
#include "script/flow/story_bonus.h"

#include <array>
#include <cstring>

#include "app/progress/game_progress.h"
#include "base/main_sequence_state.h"
#include "script/addons/content_checks.h"
#include "data/event_manager.h"
#include "script/flow/progression_services.h"
#include "script/flow/scenario_cleared.h"
#include "script/flow/scenario_ids.h"
#include "script/view/event_view_state.h"

namespace {

// A row is available when its own cleared id is cleared, or the benefit flag is non-zero and its benefit id is.
struct StoryBonusRow {
    const char* id;
    int activeFlag;
    const char* clearedId;
    const char* benefitClearedId;
};
// The id played and the id tested can differ: "067a" becomes playable once "067b" is cleared or,
// with a non-zero benefit flag, once "068d" is.
constexpr std::array<StoryBonusRow, 3> kStoryBonusTable{{
    {"003", 95, "003", "004b"},
    {"058", 564, "058", "230"},
    {"067a", 634, "067b", "068d"},
}};

constexpr int kBonusClearedFlag = 33;
constexpr int kBonusEventResetMode = 1;
constexpr std::size_t kScenarioIdSize = 8;

// One byte longer than an id, so an 8-character id keeps its terminator.
char g_pendingBonusId[kScenarioIdSize + 1] = {};

bool IsRowAvailable(const StoryBonusRow& row) {
    return IsScenarioClearedById(row.clearedId) ||
           (GetBenefitFlag() != 0 && IsScenarioClearedById(row.benefitClearedId));
}

const StoryBonusRow* FindPlayableRow(const char* id) {
    if (id == nullptr) return nullptr;
    for (const StoryBonusRow& row : kStoryBonusTable) {
        if (std::strcmp(row.id, id) == 0 && IsRowAvailable(row)) return &row;
    }
    return nullptr;
}

}  // namespace

bool IsBonusScenarioPlayable(const char* id) { return FindPlayableRow(id) != nullptr; }

bool SelectBonusScenario(const char* id) {
    const StoryBonusRow* row = FindPlayableRow(id);
    if (row == nullptr) return false;
    std::strncpy(g_pendingBonusId, row->id, kScenarioIdSize);
    g_pendingBonusId[kScenarioIdSize] = '\0';
    GameFlagSet(row->activeFlag);
    return true;
}

const char* GetPendingBonusScenarioId() { return g_pendingBonusId; }

bool IsAnyBonusScenarioActive() {
    for (const StoryBonusRow& row : kStoryBonusTable) {
        if (GameFlagGet(row.activeFlag) != 0) return true;
    }
    return false;
}

void StartBonusScenario() {
    const ProgressionServices& services = GetProgressionServices();
    // The backup has to be taken before the reset is requested, because LeaveBonusScenario returns
    // to it. A service that is not set is skipped.
    if (services.takeStageBackup != nullptr) services.takeStageBackup();
    if (services.requestSoftReset != nullptr) services.requestSoftReset(kEnterBonusScenarioReason);
}

void EnterBonusScenario() {
    const ProgressionServices& services = GetProgressionServices();
    SetScenarioIds(g_pendingBonusId, g_pendingBonusId);
    if (services.copyGameStateBackup != nullptr) services.copyGameStateBackup(kBonusEntryCopyFlags);
    GameFlagClear(kBonusClearedFlag);
    // For "067a" this test fails, as it is neither listed nor starts with '3', so no scan is
    // finished for it here.
    if (IsBonusStageId(g_pendingBonusId)) FinishPendingContentScan();
    InitEventManager(g_pendingBonusId, kBonusEventResetMode);
    SetMainSequence(kSeqNextScenarioLoad);
}

void FinishBonusScenario() {
    RestoreEventDisplaySettings();
    const ProgressionServices& services = GetProgressionServices();
    if (services.copyGameStateBackup != nullptr) services.copyGameStateBackup(kBonusFinishCopyFlags);
}

void LeaveBonusScenario() {
    const ProgressionServices& services = GetProgressionServices();
    if (services.restoreStageBackup != nullptr) services.restoreStageBackup();
    // Clears the flags of all rows, not just the pending one: selecting a second scenario does not
    // clear the first one's flag.
    for (const StoryBonusRow& row : kStoryBonusTable) GameFlagClear(row.activeFlag);
    SetMainSequence(kSeqBonusCheckReset);
}

bool IsBonusStageId(const char* id) {
    if (id == nullptr || std::strlen(id) < 3) return false;
    if (std::strcmp(id, "003") == 0 || std::strcmp(id, "058") == 0) return true;
    return id[0] == '3';
}

void ResetStoryBonusState() { std::memset(g_pendingBonusId, 0, sizeof g_pendingBonusId); }
