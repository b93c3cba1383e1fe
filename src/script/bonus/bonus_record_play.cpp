/*
 * Plays a bonus scenario as a detour from the current progress, in three calls that must come in
 * order. Starting works out the rewards, stores them with the stage backup and holds the id;
 * entering switches to the held id; leaving restores the backup and pays. The rewards travel
 * inside the backup, so only the id is kept in a variable here.
 */
#include "script/bonus/bonus_record_play.h"

#include "app/progress/game_progress.h"
#include "base/main_sequence_state.h"
#include "data/providers/bonus_records.h"
#include "script/bonus/bonus_slots.h"
#include "script/addons/content_checks.h"
#include "data/event_manager.h"
#include "script/flow/progression_services.h"
#include "script/flow/scenario_ids.h"
#include "script/flow/story_bonus.h"

#include <cstring>

namespace {

constexpr int kBonusClearedFlag = 33;
constexpr int kBonusEventResetMode = 1;

char g_heldId[sizeof BonusScenarioRecord::id] = {};

}  // namespace

bool StartBonusRecordScenario(const BonusScenarioRecord* record) {
    if (record == nullptr) return false;
    const BonusSlot* slot = FindBonusSlot(record->id);
    if (slot == nullptr) return false;
    BonusRewardBlock block{};
    std::strncpy(block.id, record->id, sizeof block.id);
    if ((slot->flags & kBonusSlotCleared) != 0) {
        block.money = record->repeatMoney;
        block.tacP = record->repeatTacP;
    } else {
        // Parts are copied only for a first clear; for a repeat they keep the zeros of the block's
        // initialization.
        block.money = record->clearMoney;
        block.tacP = record->clearTacP;
        std::memcpy(block.parts, record->clearParts, sizeof block.parts);
    }
    const ProgressionServices& services = GetProgressionServices();
    if (services.takeStageBackupWith != nullptr) services.takeStageBackupWith(&block, sizeof block);
    std::memcpy(g_heldId, record->id, sizeof g_heldId);
    if (services.requestSoftReset != nullptr) services.requestSoftReset(kEnterBonusRecordReason);
    return true;
}

void EnterBonusRecordScenario() {
    const ProgressionServices& services = GetProgressionServices();
    SetScenarioIds(g_heldId, g_heldId);
    if (services.copyGameStateBackup != nullptr) services.copyGameStateBackup(kBonusEntryCopyFlags);
    GameFlagClear(kBonusClearedFlag);
    FinishPendingContentScan();
    InitEventManager(g_heldId, kBonusEventResetMode);
    SetMainSequence(kSeqNextScenarioLoad);
}

void LeaveBonusRecordScenario() {
    BonusRewardBlock block{};
    const ProgressionServices& services = GetProgressionServices();
    // Must run before the rewards are granted, or the restored progress would overwrite them.
    if (services.restoreStageBackupInto != nullptr) services.restoreStageBackupInto(&block, sizeof block);
    // An eight-character id fills the block's field without an ending zero, so it is copied into a
    // buffer one byte longer.
    char id[sizeof block.id + 1] = {};
    std::memcpy(id, block.id, sizeof block.id);
    GrantBonusRewards(id, block.money, block.tacP, block.parts);
    SetMainSequence(kSeqBonusCheckReset);
}

const char* GetHeldBonusRecordId() { return g_heldId; }
