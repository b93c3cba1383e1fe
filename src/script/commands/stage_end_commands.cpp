#include "script/commands/stage_end_commands.h"

#include "app/progress/game_progress.h"
#include "base/main_sequence_state.h"
#include "data/ai/ai_data.h"
#include "data/forms/shape_change_ops.h"
#include "data/scenario/scenario_table.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "data/squads/tag_save_blocks.h"
#include "draw2d/renderer2d.h"
#include "draw2d/screen_fade.h"
#include "map/map_camera.h"
#include "map/camera/map_camera_ctrl.h"
#include "draw2d/providers/map_loop.h"
#include "map/sequence/map_sequence.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_transfers.h"
#include "script/commands/script_args.h"
#include "data/event_manager.h"
#include "map/providers/event_stage_record.h"
#include "script/event_view_record.h"
#include "script/flow/progression_services.h"
#include "script/flow/scenario_cleared.h"
#include "script/flow/story_bonus.h"
#include "script/motions/special_motions.h"
#include "script/scenario_flow.h"
#include "script/script_music.h"
#include "script/view/event_view_state.h"

#include <cstring>

namespace {

constexpr uint32_t kStageFlagMapStarted = 1u << 21;
// The scenario kind whose stage end kind 2 tells the unlock tracking.
constexpr int kScenarioKindForUnlockNotice = 6;
constexpr uint32_t kStageFlagRetryKeepsSecond = 1u << 26;
constexpr uint32_t kStageFlagMapRunning = 1u << 28;
constexpr int32_t kSecondFlagGameOver = 0x1;
constexpr int32_t kSecondFlagRetry = 0x2;

constexpr int32_t kBgmFadeIndex = 1;

// Soft-reset reasons the stage ends post.
constexpr uint32_t kReasonToTitle = 1;
constexpr uint32_t kReasonRetry = 2;
constexpr uint32_t kReasonStageEnd = 5;
constexpr uint32_t kReasonBonusEnd = 8;
constexpr uint32_t kReasonBonusStageEnd = 10;

// Squad kinds and the reset flags of ResetTagsOfKind.
constexpr int32_t kTagKindRoster = 1;
constexpr int32_t kTagKindSecond = 2;
constexpr int32_t kTagKindThird = 3;
constexpr uint32_t kMapClearRosterFlags = 6;
constexpr uint32_t kMapClearOtherFlags = 9;
constexpr uint32_t kResumeSecondKindFlags = 73;
constexpr uint32_t kRepairAllMask = 63;
constexpr uint32_t kTagTableRosterOnly = 2;
constexpr uint32_t kTagTableAllKinds = 14;

constexpr int32_t kFirstClearedImFlag = 200;
constexpr int32_t kLastClearedImFlag = 204;
constexpr int kResetFrameCount = 4;

// The copy of the event view state a game over keeps over the soft reset.
// The whole event view record (its stage record, music and side relations included), kept by a game over.
EventViewRecord g_gameOverCopy;
int32_t g_stageEndKind = -1;

const ProgressionServices& Services() { return GetProgressionServices(); }

void PostReason(uint32_t reason) {
    if (Services().requestSoftReset != nullptr) Services().requestSoftReset(reason);
}
void TakeRepeatPoint() {
    if (Services().takeProgressSnapshot != nullptr) Services().takeProgressSnapshot();
}
void RestoreRepeatPoint() {
    if (Services().restoreProgressSnapshot != nullptr) Services().restoreProgressSnapshot();
}
void BackUpFlaggedUnits() {
    if (Services().backUpFlaggedUnits != nullptr) Services().backUpFlaggedUnits();
}
void RestoreFlaggedUnits() {
    if (Services().restoreFlaggedUnits != nullptr) Services().restoreFlaggedUnits();
}
void RestoreUnitsAfterGameOver() {
    if (Services().restoreUnitsAfterGameOver != nullptr) Services().restoreUnitsAfterGameOver();
}

uint32_t& StageFlags() { return GetEventStageRecord().stageFlags; }

// Every player squad's display name back to its kind's default.
void ResetPlayerTagNames() {
    const rask::mt::TagSnapshot tags = rask::mt::TagsInList(rask::mt::PlayerTagList());
    for (rask::mt::TagDun* tag : tags) rask::mt::ResetTagDisplayName(tag);
}

// The squads and units back to their stage-free shape: the map's squads dissolved (their units out of play, every
// player unit's group record let go, so the lists between maps take the units that fought), every special motion
// reset and the transformed units of the main list back in their base forms.
void DissolveStageForms() {
    rask::mt::DissolveMapTags();
    ResetAllMotions();
    vela::mt::ApplyBaseFormChanges(GetMainUnitList());
}

void CurrentScenarioId(char (&id)[9]) {
    std::memset(id, 0, sizeof id);
    std::memcpy(id, GetGameProgress().currentScenario, sizeof GetGameProgress().currentScenario);
}

// A map clear ends the stage on the map: its state is torn down and the stage-clear check's events run next.
void ClearMap(int32_t mode) {
    StageFlags() &= ~kStageFlagMapRunning;
    rask::mt::AI_Data::DestroyInstance();
    ArmEventCheck(kEventCheckNone, true);
    DissolveStageForms();
    rask::mt::ResetTagsOfKind(kTagKindRoster, kMapClearRosterFlags);
    if (mode == 1) {
        rask::mt::ResetTagsOfKind(kTagKindSecond, kMapClearOtherFlags);
        rask::mt::ResetTagsOfKind(kTagKindThird, kMapClearOtherFlags);
    }
    RefreshAllUnitsAndPilots(false);
    if (MapCameraCtrl* camera = GetMapCamera(); camera != nullptr) {
        ShowMapView();
        for (int i = 0; i < kResetFrameCount; ++i) Reset2DLayerState();
        camera->ApplyNow();
    }
    StopScriptBgm(kBgmFadeIndex);
    ArmEventCheck(kEventCheckStageClear, false);
    StopScreenFade();
}

// The stage ends and play goes on between maps: the squads are put back as the sortie left them, the units kept
// and the repeat point taken; a turn that no unit acted in does not count.
void EndStageForIntermission(int32_t kind, bool rosterOnly) {
    rask::mt::LoadTagTable(rosterOnly ? kTagTableRosterOnly : kTagTableAllKinds);
    rask::mt::RebuildTagsAndUnits(kRepairAllMask);
    RefreshAllUnitsAndPilots(false);
    BackUpFlaggedUnits();
    TakeRepeatPoint();
    g_stageEndKind = kind;
    if (!HasActionEndedInStage() && (StageFlags() & kStageFlagMapStarted) != 0) {
        GameProgress& progress = GetGameProgress();
        if (progress.stageTurn > 0) --progress.stageTurn;
        if (progress.totalTurn > 0) --progress.totalTurn;
    }
    RestoreEventDisplaySettings();
    PostReason(kReasonStageEnd);
}

}  // namespace

int32_t GetStageEndKind() { return g_stageEndKind; }

int ScDebTeamDissolution(lua_State* state) {
    EndScriptArgs(state);
    DissolveStageForms();
    ResetPlayerTagNames();
    return 0;
}

int ScProcessStageStart(lua_State* state) {
    EndScriptArgs(state);
    StageFlags() &= ~kStageFlagMapRunning;
    TakeRepeatPoint();
    rask::mt::StoreTagTable();
    SetMapSequenceState(kMapSeqStageStart, kMapSeqKeepContinue);
    return 0;
}

int ScProcessSetRepeatPointIrregular(lua_State* state) {
    EndScriptArgs(state);
    TakeRepeatPoint();
    rask::mt::StoreTagTable();
    return 0;
}

int ScProcessGameClear(lua_State* state) {
    const int32_t mode = ScriptIntArgOr(state, 1, 1);
    EndScriptArgs(state);
    ClearMap(mode);
    return 0;
}

int ScProcessGameOver(lua_State* state) {
    EndScriptArgs(state);
    StageFlags() &= ~kStageFlagMapRunning;
    GetEventViewRecord().saved.secondStageFlags |= kSecondFlagGameOver;
    ArmEventCheck(kEventCheckNone, true);
    DissolveStageForms();
    ResetPlayerTagNames();
    BackUpFlaggedUnits();
    PostReason(kReasonRetry);
    g_gameOverCopy = GetEventViewRecord();
    return 0;
}

int ScProcessStageClear(lua_State* state) {
    const int32_t kind = ScriptIntArg(state, 1);
    const int32_t flag = ScriptIntArgOr(state, 2, 1);
    EndScriptArgs(state);
    switch (kind) {
        case 0:
            if (IsAnyBonusScenarioActive()) {
                FinishBonusScenario();
                PostReason(kReasonBonusStageEnd);
            } else {
                EndStageForIntermission(kind, flag != 0);
            }
            break;
        case 2:
            if (GetScenarioKind("_now_") == kScenarioKindForUnlockNotice) {
                if (const auto notify = GetProgressionServices().notifyUnlockStageEnd) notify();
            }
            PostReason(kReasonToTitle);
            break;
        case 3:
            FinishBonusScenario();
            PostReason(kReasonBonusEnd);
            break;
        case 4:
            SetMainSequence(kSeqClearDataPromptStart);
            break;
        default:
            EndStageForIntermission(kind, flag != 0);
            break;
    }
    return 0;
}

void ResumeAfterRetry() {
    GetEventViewRecord() = g_gameOverCopy;
    RestoreRepeatPoint();
    RestoreFlaggedUnits();
    // The units the stage changed (a pilot or robot exchanged) go back to the repeat point's.
    RestoreUnitsAfterGameOver();
    RefreshAllUnitsAndPilots(false);
    if ((StageFlags() & kStageFlagRetryKeepsSecond) != 0) {
        GetEventViewRecord().saved.secondStageFlags &= ~kSecondFlagRetry;
    }
    SetMainSequence(kSeqSameScenarioStart);
}

void ResumeAfterGameOver() {
    RestoreRepeatPoint();
    rask::mt::ResetTagsOfKind(kTagKindSecond, kResumeSecondKindFlags);
    RestoreFlaggedUnits();
    char id[9];
    CurrentScenarioId(id);
    SetScenarioClearedById(id);
    // The two halves of the paired scenario are cleared together.
    if (std::strcmp(id, "068a") == 0) SetScenarioClearedById("068b");
    if (std::strcmp(id, "068b") == 0) SetScenarioClearedById("068a");
    if (Services().clearIntermissionFlag != nullptr) {
        for (int32_t flag = kFirstClearedImFlag; flag <= kLastClearedImFlag; ++flag) Services().clearIntermissionFlag(flag);
    }
    SetMainSequence(g_stageEndKind == 0 ? kSeqBonusCheckReset : kSeqNextScenarioStart);
}
