#include "base/soft_reset.h"

#include "app/boot/debug_trace.h"
#include "app/settings/display_modes.h"
#include "app/boot/frame_clock.h"
#include "app/flow/game_flow.h"
#include "app/flow/game_layers.h"
#include "app/flow/game_language.h"
#include "app/progress/game_progress.h"
#include "app/flow/main_sequence.h"
#include "base/main_sequence_services.h"
#include "base/memory.h"
#include "data/scenario/scenario_start.h"
#include "map/providers/easy_battle.h"
#include "battleanim/playback/battle_animation.h"
#include "data/game_manager.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/tag_lists.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/renderer2d.h"
#include "draw2d/screen_fade.h"
#include "draw2d/texture_group.h"
#include "intermission/records/collect_window.h"
#include "script/providers/world_map.h"
#include "intermission/protagonist_entry.h"
#include "rules/providers/im_flags.h"
#include "intermission/settings/settings_window.h"
#include "unitdev/library/library_window.h"
#include "unitdev/scenes/parts_scene.h"
#include "data/providers/im_resources.h"
#include "intermission/topmenu/opening_events.h"
#include "draw2d/providers/map_loop.h"
#include "map/overlays/branch_plate.h"
#include "map/overlays/operation_counter.h"
#include "map/plates/map_plates.h"
#include "map/map_phase_context.h"
#include "map/windows/use_parts_window.h"
#include "map/providers/shot_down_sequence.h"
#include "music/screens/sound_select.h"
#include "musicwindows/settings/bgm_target_list.h"
#include "musicwindows/chooser/custom_bgm_select.h"
#include "rules/protagonist_names.h"
#include "save/images/image_apply.h"
#include "save/screens/map_save_dialog.h"
#include "ui/providers/save_operations.h"
#include "save/stage/stage_backup.h"
#include "save/stage/stage_state.h"
#include "save/stage/stage_units.h"
#include "ui/providers/bgm_requests.h"
#include "script/bonus/bonus_record_play.h"
#include "script/bonus/bonus_select_items.h"
#include "script/addons/content_checks.h"
#include "script/branch_panel.h"
#include "script/flow/lap_change.h"
#include "script/flow/progression_services.h"
#include "script/flow_chart.h"
#include "map/providers/motion_execution.h"
#include "script/entry/squad_placement.h"
#include "script/flow/story_bonus.h"
#include "script/scenario_flow.h"
#include "script/unit_effects.h"
#include "ui/ui_tasks.h"
#include "unitdev/progress/production_unlocks.h"
#include "data/unlock_tracking.h"
#include "unitdev/rules/tac_customise.h"
#include "unitdev/search/unit_search_task.h"
#include "unitdev/shop/factory_shop.h"
#include "unitdev/sortie/sortie_flow.h"
#include "unitdev/status/status_screen.h"
#include "unitdev/topmenu/top_phases.h"
#include "unitdev/weapons/weapon_list_panel.h"

namespace {

constexpr uint32_t kFirstResetReason = 1;
constexpr uint32_t kLastResetReason = 11;

int32_t g_softResetLock = 1;
uint32_t g_softResetReason = 0;
int32_t g_softResetSubState = 0;
int32_t g_drainCountdown = 0;
int32_t g_startWindow = 0;
// Whether a teardown destroyed the data model and nothing has made it again since.
bool g_dataModelTornDown = false;

// States in which no reason is taken: the reset itself, the boot logos and the read of the slot descriptions.
bool IsResetClosedState(MainSeq state) {
    return state == kSeqSoftReset || state == kSeqBootLogoStart || state == kSeqBootLogo || state == kSeqSlotListRead;
}

// The fixed units a stage end keeps over the soft reset.
StageUnitBlock& FlaggedUnitsCopy() {
    static StageUnitBlock copy{};
    return copy;
}

void EnterSoftReset() {
    g_softResetLock = 1;
    g_softResetSubState = 1;
    SetMainSequence(kSeqSoftReset);
}

void TearDownForSoftReset() {
    if (HasMapView()) DrawMapView();
    ResetEffectScreenFlag();
    ResetUILayer();
    // A sortie preparation left open lets go of its squad lists while their pools still stand.
    AbandonSortieFlow();
    // Screens that hold a window or texture groups of their own let go of them before the release of every block.
    ResetRoundBonusNotice();
    ResetFlowChartScreen();
    ReleaseBonusItemList();
    DestroyWorldMap();
    ResetGameFlowForSoftReset();
    g_dataModelTornDown = g_dataModelTornDown || GameManager::Exists();
    ShutDownGameLayers();
    GetMainSequenceServices().resetSound();
    ReleaseBattleAnimation();
    ReleaseSoundSelectObjects();
    // A branch plate still running (its effect and texture groups) goes before the groups are released.
    FreeBranchPlate();
    ReleaseAllTextureGroups();
    ImSoftResetHook();
    // The parts scene's unit list gives its nodes back while the node pool is still the one they came from: the
    // next data model makes the pool anew, and a list still holding them would share them with its free list.
    ResetPartsScene();
    // So do the factory shop's preview list (filled while its buy mode is open), the unit list of a shot-down
    // sequence the reset cut short (a game over posted while it ran) and the units an area part's use reached.
    ResetFactoryShop();
    AbandonShotDownSequence();
    AbandonPartUse();
    InitStatusRelatedList();  // the status screen's related-unit list made anew
    ResumeUnlockTracking();
    RestoreTextStyleBackup();
    // The blocks themselves go at the end of this frame, after every layer has released what it tracks.
    RequestReleaseAll();
    StopScreenFade();
    ResetMapOverlays();
    ResetMapPhaseContext();
    ReleaseEasyBattle();
    ReleaseMapPlatesOnReset();
    ReleaseUnitEffect();
    ClearMotionExecution();
}

void RestoreRepeatPointSnapshot() { RestoreProgressSnapshot(GetStageState()); }

// Whether the re-entry writes saved units back into the unit slots: a repeat point holding units after a stage end
// or a game over (through the game's own restore), or a loaded image waiting to be applied.
bool GoesOnFromSavedUnits(uint32_t reason) {
    if (reason == kResetGameClear || reason == kResetGameOver) {
        if (GetProgressionServices().restoreProgressSnapshot != &RestoreRepeatPointSnapshot) return false;
        for (const StagePilotEntry& entry : GetStageState().pilots) {
            if (entry.pilotId != -1 && entry.pilotId != 0) return true;
        }
        return false;
    }
    return reason == kResetLoadedImage && GetPendingImageApplyState() == 1;
}

void ReEnterAfterSoftReset(uint32_t reason) {
    g_softResetLock = 0;
    // The teardown destroyed the data model with the master data the unit slots point into. Where the game goes on
    // from the repeat point or a loaded image, it is made anew first: its making empties the squad lists, which the
    // player's squads are built into next, and the repeat point or the image is then written into slots and squads.
    if (GoesOnFromSavedUnits(reason)) {
        MakeGameDataModel();
        g_dataModelTornDown = false;
    }
    BuildPlayerTagsForward();
    switch (reason) {
    case kResetGameClear:
        ResumeAfterRetry();
        break;
    case kResetNextPlaythrough:
        if (WasFlag536SetBeforeReset()) GameFlagSet(536);
        GetGameProgress().gameMode = 0;
        SetMainSequence(kSeqNextPlaythroughPrepare);
        break;
    case kResetGameOver:
        ApplyProtagonistNames();
        ResumeAfterGameOver();
        break;
    case kResetBonusA:
        EnterBonusRecordScenario();
        break;
    case kResetGameOverBonus:
        ApplyProtagonistNames();
        LeaveBonusRecordScenario();
        break;
    case kResetBonusB:
        EnterBonusScenario();
        break;
    case kResetGameOverBonusTable:
        ApplyProtagonistNames();
        LeaveBonusScenario();
        break;
    default:
        break;
    }
    ImSoftResetReload();
    g_softResetReason = 0;
}

// The progress data a reset to a new start clears: the progress record and the operation's kill counter.
void ClearProgressData() {
    ResetGameProgress(0);
    ClearOperationCounter();
}

void FinishSoftReset() {
    const uint32_t reason = g_softResetReason;
    switch (reason) {
    case kResetToTitle:
        --g_startWindow;
        GetMainSequenceServices().releaseMouse();
        if (GetMainSequenceServices().isHeld(kActionBitStart)) {
            g_softResetLock = 1;
            ClearProgressData();
            SetMainSequence(kSeqContinueStart);
        }
        if (GetMainSequence() != kSeqContinueStart) {
            ClearProgressData();
            DebugTrace("SOFT REST");
            SetMainSequence(kSeqSlotListRead);
        }
        break;
    case kResetGameClear:
    case kResetGameOver:
        ResetGameProgress(1);
        break;
    case kResetNextPlaythrough:
        ResetGameProgress(2);
        break;
    case kResetLoadedImage:
        ClearProgressData();
        SetMainSequence(kSeqImageApply);
        break;
    case 3:
    case 6:
        // Nothing posts these; were one to arrive it would leave the sequence in state 11 with no step, so it
        // goes to the title like reason 1.
        ClearProgressData();
        SetMainSequence(kSeqSlotListRead);
        break;
    default:
        ClearProgressData();
        break;
    }
    g_softResetSubState = 0;
    ReEnterAfterSoftReset(reason);
}

}  // namespace

void PostSoftResetReason(uint32_t reason) {
    if (g_softResetLock == 1 || IsResetClosedState(GetMainSequence())) return;
    if (reason < kFirstResetReason || reason > kLastResetReason) return;
    g_softResetReason = reason;
}

void StoreSoftResetLock(int32_t value) { g_softResetLock = value; }

void RemakeDataModelAfterSoftReset() {
    if (!g_dataModelTornDown) return;
    MakeGameDataModel();
    g_dataModelTornDown = false;
}

void ResetSoftResetForStart() {
    g_softResetLock = 1;
    g_dataModelTornDown = false;
    g_softResetSubState = 0;
    g_softResetReason = 0;
    g_drainCountdown = 0;
    g_startWindow = 0;
    RegisterBranchPanelTaskClass();  // the route-branch panel
    RegisterCollectTaskClass();  // the carrier's collection
    // A save operation holds the lock from its start to its end; a loaded image is applied through reason 11.
    SetSaveOperationServices({&StoreSoftResetLock});
    RegisterSaveTaskClasses();  // the quick-save window on the map
    RegisterBgmSettingsTaskClasses();  // the BGM target list
    RegisterCustomBgmTaskClasses();  // the custom BGM chooser and its music option dialog
    RegisterWeaponListPanel();  // the battle weapon selection's weapon list
    RegisterUnitSearchTaskClass();  // the unit search's grid window
    RegisterSettingsTaskClasses();  // the settings, quick-command and screen-size windows
    RegisterLibraryWindowClass();  // the intermission's system and library window
    SetImageApplyServices({[] { RequestSoftReset(kResetLoadedImage); }, [] { RequestSoftReset(kResetToTitle); },
                           &SwitchGameLanguage});
    ProgressionServices progression;
    progression.requestSoftReset = &RequestSoftReset;
    progression.takeStageBackup = [] { TakeStageBackup(nullptr, 0); };
    progression.restoreStageBackup = [] { RestoreStageBackup(nullptr, 0); };
    progression.copyGameStateBackup = &CopyGameStateBackup;
    progression.takeStageBackupWith = &TakeStageBackup;
    progression.restoreStageBackupInto = &RestoreStageBackup;
    progression.playBgmFromStart = [](int id) { PlayBgmByIdAt(id, 0, 0); };
    progression.takeProgressSnapshot = [] { TakeProgressSnapshot(GetStageState()); };
    progression.restoreProgressSnapshot = &RestoreRepeatPointSnapshot;
    progression.backUpFlaggedUnits = [] { BackupFlaggedCoordinators(FlaggedUnitsCopy()); };
    progression.restoreFlaggedUnits = [] { RestoreFlaggedCoordinators(FlaggedUnitsCopy()); };
    progression.restoreUnitsAfterGameOver = [] { RestoreUnitsAfterGameOver(GetStageState()); };
    progression.clearIntermissionFlag = &ClearImFlag;
    progression.notifyUnlockStageEnd = &NotifyTacStageChanged;
    progression.setSoftResetLock = &SetSoftResetLock;
    SetProgressionServices(progression);
    SetSortieBonus(&ApplyTacSortieBonus);  // placed player units take the TAC options' sortie bonus
    // The opening events before the factory report to the unlock tracking and wait for its notices.
    SetOpeningEventServices({&NotifyFactoryEvent, &IsProductionNoticePending, &StepAwardNotices});
    RegisterFactoryShopPhases();  // the top menu's phases 23 and 24 and its line-up refresh
    // The top menu's phases of the lists and scenes of unit development.
    RegisterUnitDevImTopPhases();
}

void SoftResetTrigger() {
    if (g_softResetLock == 1 || IsResetClosedState(GetMainSequence())) return;
    if (GetMainSequenceServices().isTriggered(kActionBitSoftReset)) {
        if (g_softResetReason == 0) g_softResetReason = kResetToTitle;
    } else if (g_softResetReason == 0) {
        return;
    }
    EnterSoftReset();
}

void SoftReset() {
    switch (g_softResetSubState) {
    case 0:
        // State 11 entered without the trigger: run the reset to the title rather than stand still.
        if (g_softResetReason == 0) g_softResetReason = kResetToTitle;
        g_softResetLock = 1;
        g_softResetSubState = 1;
        [[fallthrough]];
    case 1:
        SetFrameRate(1);
        SetOutputScaleOverride(false);
        g_drainCountdown = 4;
        StopScreenFade();
        SetFrameViewportSubIndex(1);
        g_softResetSubState = 2;
        break;
    case 2:
        if (!GetMainSequenceServices().requestMovieStop() || GetEffectPackageLoaderState() != 0) break;
        if (g_drainCountdown > 0 && --g_drainCountdown == 0) FinishAllEffects();
        UpdateEffectSlots(6);
        if (CountPreloadedEffectSlots() == kEffectSlotCount && !GetMainSequenceServices().isLoadLayerBusy() &&
            g_drainCountdown == 0) {
            TearDownForSoftReset();
            g_softResetSubState = 3;
            g_startWindow = 30;
        }
        break;
    case 3:
        FinishSoftReset();
        break;
    default:
        g_softResetSubState = 0;
        break;
    }
}

int32_t GetSoftResetLock() { return g_softResetLock; }
uint32_t GetSoftResetReason() { return g_softResetReason; }
int32_t GetSoftResetSubState() { return g_softResetSubState; }
