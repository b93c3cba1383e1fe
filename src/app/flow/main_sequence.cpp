/*
 * Drives the whole program as one state machine, stepped once per frame by MainSequence. Each
 * frame the phase functions are asked in turn until one claims the current state, and then the
 * shared services run: UI tasks, fades, the event layer, the soft-reset check, sound and file
 * loads. Long work is split into a state that starts it and a state that polls it, so no step
 * needs to wait inside a frame. Most changes go through SetMainSequence, which guards the error
 * hold and calls ReleaseImResources; the battle states write the state directly.
 */
#include "app/flow/main_sequence.h"

#include "draw2d/providers/boot_logo.h"
#include "app/boot/debug_trace.h"
#include "app/settings/display_modes.h"
#include "app/boot/frame_clock.h"
#include "app/flow/game_flow.h"
#include "app/flow/game_language.h"
#include "app/progress/game_progress.h"
#include "base/main_sequence_services.h"
#include "base/memory.h"
#include "data/scenario/scenario_start.h"
#include "base/soft_reset.h"
#include "app/store/steam_services.h"
#include "app/boot/system_message.h"
#include "app/flow/title_screen.h"
#include "app/store/trophy_manager.h"
#include "battle/calc/battle_calc.h"
#include "battleanim/playback/battle_animation.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/screen_fade.h"
#include "data/providers/executor_each_vsync.h"
#include "data/providers/im_resources.h"
#include "intermission/protagonist_entry.h"
#include "intermission/settings/settings_window.h"
#include "intermission/topmenu/top_scene.h"
#include "draw2d/providers/map_loop.h"
#include "ui/providers/bgm_requests.h"
#include "music/screens/mode_selection.h"
#include "data/providers/music_lib.h"
#include "save/images/image_apply.h"
#include "ui/providers/save_operations.h"
#include "save/screens/save_screens.h"
#include "data/event_manager.h"
#include "script/flow/lap_change.h"
#include "script/scenario_flow.h"
#include "map/providers/script_bgm.h"
#include "ui/dialogs/general_dialog.h"
#include "data/providers/sys_text.h"
#include "ui/ui_tasks.h"
#include "unitdev/progress/emblems.h"
#include "unitdev/progress/production_unlocks.h"
#include "data/unlock_tracking.h"
#include "unitdev/rules/tac_customise.h"

namespace {

MainSeq g_mainState = kSeqShowWindow;
// 0 for the first boot logo and 1 for every later one, until ResetMainSequence.
int32_t g_logoReplay = 0;
// Shared by both battle endings, so the state that leads into an ending sets it to 0 first.
int32_t g_battleSubStep = 0;
// Runs 0, 1, 2 and back to 0, moving on as each demo ends.
int32_t g_demoIndex = 0;
// How the demo ended, kept for the last ending sub-step: 1 goes to the slot list, 2 back to the
// boot logo.
int32_t g_demoResult = 0;
int32_t g_quitDialogResult = 0;
bool g_quitDialogOpen = false;
bool g_quitTextLooked = false;
const char* g_quitText = nullptr;
// Worked out near the end of each frame, so a state step sees the scale of the frame before.
float g_outputScale = 1.0f;
// Text buffer handed to the steps that report through one.
char g_stepText[1024] = {};

// The ending of a battle animation or a demo battle: three sub-steps, each once the sound manager has
// nothing left to do.
void StepBattleEnding(bool demo) {
    const MainSequenceServices& services = GetMainSequenceServices();
    // Asked before every sub-step, so the sound work started by one has finished before the next
    // begins.
    if (!services.isSoundIdle()) return;
    switch (g_battleSubStep) {
    case 0:
        services.stopAllSe();
        services.loadSeBank(0, 0, 600);
        g_battleSubStep = 1;
        break;
    case 1:
        if (!demo) {
            HideMapView();
            // The script's music is asked for again only when options[0] is 0.
            if (GetGameProgress().options[0] == 0) RequestScriptBgm(-1, -1, 0);
        } else {
            services.stopBgm(0);
            // The modulus keeps the index in 0 to 2: after demo 2 comes demo 0.
            g_demoIndex = (g_demoIndex + 1) % 3;
        }
        g_battleSubStep = 2;
        break;
    default:
        // Undoes the SetFrameRate(2) made when the battle was requested.
        SetFrameRate(1);
        g_battleSubStep = 0;
        if (!demo) {
            g_mainState = kSeqMapLoop;
        } else if (g_demoResult == 1) {
            g_mainState = kSeqSlotListRead;
        } else {
            // The lock stays set through the logo; kSeqSlotListWait opens it once the title is
            // entered.
            StoreSoftResetLock(1);
            g_mainState = kSeqBootLogoStart;
        }
        break;
    }
}

void StepQuitConfirmation() {
    if (!g_quitTextLooked) {
        g_quitText = GetSysText("PLAX_QUIT_CONFIRM_MESSAGE", 0);
        g_quitTextLooked = true;
    }
    // Opened once with the kept answer as its cursor, then drawn and asked every frame until it is answered.
    if (!g_quitDialogOpen) {
        OpenGeneralDialog(kDialogYesNo, g_quitText, nullptr, nullptr, nullptr, g_quitDialogResult, 0, 1, kSeDecide,
                          kSeCancel, 0, 0, 0);
        g_quitDialogOpen = true;
    }
    DrawGeneralDialog();
    // Here 0 is an answer, not a sign of still running as in the save polls: 0 quits, 1 returns to
    // the title, and other values keep the dialog up.
    const int result = PollGeneralDialog();
    if (result == 0) {
        g_quitDialogOpen = false;
        GetMainSequenceServices().requestQuit();
    } else if (result == 1) {
        g_quitDialogOpen = false;
        g_quitDialogResult = 0;
        TitleReturn();
    }
}

// Each phase steps its own states and answers false for a state that is not its own.

bool StepBootPhase(double) {
    // The usual path is window, music scan, platform check, save check, language, logo, slot list
    // and title. Each state sets its successor only when its own work is done, and otherwise comes
    // round again next frame.
    switch (g_mainState) {
    case kSeqShowWindow:
        ShowMainWindow();
        ResetMusicLibInterface();
        SetMainSequence(kSeqMusicScanWait);
        return true;
    case kSeqMusicScanWait:
        if (StepMusicLibInterface()) SetMainSequence(kSeqPlatformCheck);
        return true;
    case kSeqPlatformCheck:
        if (IsPlatformReady() != 0) SetMainSequence(kSeqBootSaveCheckReset);
        return true;
    case kSeqBootSaveCheckReset:
        ResetBootSaveCheck();
        SetMainSequence(kSeqBootSaveCheck);
        return true;
    case kSeqBootSaveCheck: {
        const int result = StepBootSaveCheck();
        // A failed check lets the boot go on just like a successful one; only 0 keeps it waiting.
        if (result == 1 || result == 3) SetMainSequence(kSeqLanguageStart);
        return true;
    }
    case kSeqBootSystemMessage:
        if (!UpdateSystemMessage()) SetMainSequence(kSeqLanguageStart);
        return true;
    case kSeqLanguageStart:
        LanguageChoiceStart();
        SetMainSequence(kSeqLanguageChoice);
        return true;
    case kSeqLanguageChoice:
        if (LanguageChoiceStep() == 0) {
            // Must come before ApplyLanguage, which opens the lock again and posts a reset. With
            // no change of language the lock stays set during the logo.
            StoreSoftResetLock(1);
            SetMainSequence(kSeqBootLogoStart);
            if (GetLanguageIndex() != GetAppliedLanguage()) ApplyLanguage();
        }
        return true;
    case kSeqBootLogoStart:
        BootLogoStart(g_logoReplay);
        g_logoReplay = 1;
        SetMainSequence(kSeqBootLogo);
        return true;
    case kSeqBootLogo:
        if (BootLogoStep() == 0) SetMainSequence(kSeqSlotListRead);
        return true;
    case kSeqSlotListWait:
        // A failed read ends the wait too, so the title is reached even without slot descriptions.
        if (PollSaveOperation() != 0) {
            SelectNewestSlot();
            TitleEnter();
            StoreSoftResetLock(0);
        }
        return true;
    case kSeqSlotListRead:
        // States that fall back to this one therefore read the slot descriptions anew before the
        // title is entered.
        StartSaveOperation(16);
        SetMainSequence(kSeqSlotListWait);
        return true;
    default:
        return false;
    }
}

bool StepTitlePhase(double elapsed) {
    switch (g_mainState) {
    case kSeqTitle:
        TitleScreen(elapsed);
        return true;
    case kSeqTitleLanguageStart:
        // Cleared so that a player who has already chosen is asked again. LanguageChoiceStart sets
        // it back to 1 when the applied language is not Chinese, and the choice then ends at once.
        GetSystemProgress().languageChosen = 0;
        LanguageChoiceStart();
        SetMainSequence(kSeqTitleLanguageChoice);
        return true;
    case kSeqTitleLanguageChoice:
        if (LanguageChoiceStep() == 0) {
            StoreSoftResetLock(1);
            TitleReturn();
            if (GetLanguageIndex() != GetAppliedLanguage()) ApplyLanguage();
            // Opens the lock also when the language did not change and ApplyLanguage was not
            // called.
            StoreSoftResetLock(0);
        }
        return true;
    case kSeqContinueStart:
        // A load that cannot start goes back through the slot list, so no notice is shown for it.
        SetMainSequence(ContinueStart() ? kSeqContinue : kSeqSlotListRead);
        return true;
    case kSeqContinue:
        // Success needs nothing here: the loaded image asks for the soft reset that applies it (reason 11).
        if (ContinueStep() == 3) TitleReturn();
        return true;
    case kSeqTitleLoadStart:
        TitleLoadStart();
        SetMainSequence(kSeqTitleLoad);
        return true;
    case kSeqTitleLoad: {
        const int result = TitleLoadStep();
        // Only 5 and 7 are acted on; any other result leaves the state as it is and the step runs
        // again next frame.
        if (result == 5) {
            SetMapSequenceState(kMapSeqPlayerControl, kMapSeqKeepContinue);
        } else if (result == 7) {
            TitleReturn();
        }
        return true;
    }
    case kSeqQuitConfirm:
        StepQuitConfirmation();
        return true;
    case kSeqTitleSystemOpen:
        if (OpenTitleSystemSettings()) {
            SetMainSequence(kSeqTitleSystem);
        } else {
            TitleReturn();
        }
        return true;
    case kSeqTitleSystem:
        if (StepTitleSystemSettings()) TitleReturn();
        return true;
    default:
        return false;
    }
}

// Choices 0 and 1 set the game mode to 2 and 0 and go on to the protagonist entry. Choice 2 leaves
// the mode as it is and starts scenario 600, and 99 returns to the title without selecting a slot.
// Any other value means the screen is still open.
void StepModeSelectionState() {
    const int mode = StepModeSelection();
    if (mode == 0 || mode == 1) {
        GetGameProgress().gameMode = mode == 0 ? 2 : 0;
        SelectSlot10();
        CloseModeSelection();
        SetMainSequence(kSeqProtagonistEntryCreate);
    } else if (mode == 2) {
        SelectSlot10();
        CloseModeSelection();
        SetMainSequence(kSeqScenario600Start);
    } else if (mode == 99) {
        CloseModeSelection();
        TitleReturn();
    }
}

bool StepNewGamePhase(double) {
    switch (g_mainState) {
    case kSeqModeSelectionOpen:
        PlayBgmByIdAt(87, 0, 0);
        OpenModeSelection();
        SetMainSequence(kSeqModeSelection);
        return true;
    case kSeqModeSelection:
        StepModeSelectionState();
        return true;
    case kSeqProtagonistEntryCreate:
        CreateProtagonistEntry();
        SetMainSequence(kSeqProtagonistEntry);
        return true;
    case kSeqProtagonistEntry:
        RunProtagonistEntry(g_stepText);
        return true;
    case kSeqFirstScenarioStart:
        StartFirstScenario();
        SetMainSequence(kSeqFirstScenarioLoad);
        return true;
    case kSeqNextPlaythroughPrepare:
        ApplyLapCarryOver();
        SetMainSequence(kSeqNextPlaythrough);
        return true;
    case kSeqNextPlaythrough:
        if (!StepRoundBonusNotice()) SetMainSequence(kSeqModeSelectionOpen);
        return true;
    case kSeqScenario600Start:
        StartScenario600();
        SetMainSequence(kSeqScenario600Load);
        return true;
    case kSeqFirstScenarioLoad:
    case kSeqScenario600Load:
        // Both loads share this case, so the state is passed on to tell them apart. Only 1 enters
        // the game; every other result polls again.
        if (PollScenarioStart(static_cast<int>(g_mainState)) == 1) SetMainSequence(kSeqEnterGame);
        return true;
    default:
        return false;
    }
}

bool StepScenarioPhase(double elapsed) {
    switch (g_mainState) {
    case kSeqNextScenarioStart:
        StartNextScenario();
        SetMainSequence(kSeqNextScenarioLoad);
        return true;
    case kSeqNextScenarioLoad:
        if (PollScenarioStart(static_cast<int>(g_mainState)) == 1) SetMainSequence(kSeqEnterGame);
        return true;
    case kSeqEnterGame:
        DebugTrace("Next Game");
        RequestAchievementStatsNow(GetTrophyManager());
        EnterMapLoop();
        ArmEventCheck(kEventCheckStageStart, false);
        return true;
    case kSeqSameScenarioStart:
        StartSameScenario();
        SetMainSequence(kSeqSameScenarioLoad);
        return true;
    case kSeqSameScenarioLoad:
        // A restart does not pass through kSeqEnterGame: it enters the map loop here and sets the
        // map to its stage-start state, without arming the stage-start event check or requesting
        // achievement stats.
        if (PollScenarioStart(kSeqSameScenarioLoad) == 1) {
            EnterMapLoop();
            SetMapSequenceState(kMapSeqStageStart, kMapSeqKeepContinue);
        }
        return true;
    case kSeqMapLoop:
        MapLoop(elapsed);
        return true;
    case kSeqClearDataPromptStart:
        // When the prompt cannot start, the game goes straight to the slot list and from there to
        // the title.
        SetMainSequence(StartClearDataPrompt() != 0 ? kSeqClearDataPrompt : kSeqSlotListRead);
        return true;
    case kSeqClearDataPrompt:
        if (!StepClearDataPrompt()) {
            ClearDataPromptStub();
            RequestSoftReset(kResetToTitle);
            SetMainSequence(kSeqSlotListRead);
        }
        return true;
    case kSeqBonusCheckReset:
        ResetBonusCheck();
        SetMainSequence(kSeqBonusCheck);
        return true;
    case kSeqBonusCheck:
        if (StepBonusCheck() != 0) SetMainSequence(kSeqIntermissionPrepare);
        return true;
    case kSeqIntermissionPrepare:
        ResumeUnlockTracking();
        ResetEmblemAwardState();
        NotifyIntermissionEntered();
        ImTopScene::Open("_now_");
        ResetTacDamageTotal(GetTacState());  // the stage's damage was paid at its end
        StartFadeFromBlack(1);
        SetMainSequence(kSeqIntermissionWait);
        return true;
    case kSeqIntermissionWait:
        // The notices are stepped first and every frame; whether the top scene is entered is asked
        // only once they report that they are done.
        if (StepAwardNotices() && ImTopScene::IsEntered()) {
            StartFadeToBlack(1);
            StartFadeFromBlack(8);
            BgmPlay(kImBgmIntermission, 0);
            SetMainSequence(kSeqTopScene);
        }
        return true;
    case kSeqTopScene:
        ImTopScene::Frame();
        return true;
    case kSeqInterruptionStart:
        ResetInterruptionSequence();
        NotifyBreakTime();
        SetMainSequence(kSeqInterruption);
        return true;
    case kSeqInterruption:
        // The state is not changed here and the finished sequence keeps returning 1, so the reason
        // is posted every frame until the reset moves the state on.
        if (StepInterruptionSequence() != 0) PostSoftResetReason(kResetToTitle);
        return true;
    default:
        return false;
    }
}

// The battle-animation states write their successor directly, without the trace.
bool StepBattlePhase(double) {
    switch (g_mainState) {
    case kSeqBattleAnimRequest:
    case kSeqDemoBattleRequest:
        StopScreenFade();
        // Stays in force until the last sub-step of StepBattleEnding sets 1 again.
        SetFrameRate(2);
        // The old state is read before it is overwritten, which lets both requests share this
        // case.
        g_mainState = g_mainState == kSeqBattleAnimRequest ? kSeqBattleAnimCreate : kSeqDemoBattleStart;
        return true;
    case kSeqBattleAnimCreate:
        // The calculation is set up from the scene before the animation is created.
        GetBattleCalc().SetupFromPrep(BuildBattleScene());
        CreateBattleAnimation();
        g_mainState = kSeqBattleAnim;
        return true;
    case kSeqBattleAnim:
        if (StepBattleAnimation()) {
            g_battleSubStep = 0;
            g_mainState = kSeqBattleAnimEnding;
        }
        return true;
    case kSeqDemoBattleStart:
        StartDemoBattle(g_demoIndex);
        g_mainState = kSeqDemoBattle;
        return true;
    case kSeqDemoBattle: {
        const int result = StepDemoBattle();
        // Any other result means the demo is still running.
        if (result == 1 || result == 2) {
            g_demoResult = result;
            g_battleSubStep = 0;
            g_mainState = kSeqDemoBattleEnding;
        }
        return true;
    }
    case kSeqBattleAnimEnding:
        StepBattleEnding(false);
        return true;
    case kSeqDemoBattleEnding:
        StepBattleEnding(true);
        return true;
    default:
        return false;
    }
}

bool StepResetPhase(double) {
    switch (g_mainState) {
    case kSeqSoftReset:
        SoftReset();
        return true;
    case kSeqImageApply:
        RunPendingImageApply();
        return true;
    case kSeqSystemErrorHold:
        // The hold ends only through a soft reset, because SetMainSequence refuses every other
        // state while it lasts.
        if (!UpdateSystemMessage()) {
            StoreSoftResetLock(0);
            PostSoftResetReason(kResetToTitle);
        }
        return true;
    default:
        return false;
    }
}

// The phases in the order they are asked; a state that none claims has no step, so its frame runs only the services.
using PhaseStep = bool (*)(double elapsed);
// A phase must return false for states it does not handle, or the phases after it are not asked.
constexpr PhaseStep kPhaseSteps[] = {StepBootPhase,     StepTitlePhase,  StepNewGamePhase,
                                     StepScenarioPhase, StepBattlePhase, StepResetPhase};

void StepMainState(double elapsed) {
    for (PhaseStep step : kPhaseSteps) {
        // Stops at the first claim, so a new state waits for the next frame. Without this,
        // kSeqFirstScenarioLoad could set kSeqEnterGame and StepScenarioPhase would run it in the
        // same frame.
        if (step(elapsed)) return;
    }
}

}  // namespace

MainSeq GetMainSequence() { return g_mainState; }
// Writes the state with neither the error-hold guard nor the resource release of SetMainSequence.
void WriteMainSequenceState(MainSeq state) { g_mainState = state; }

// Returns -1 and changes nothing when the error hold is active and the new state is not
// kSeqSoftReset. A state that must get past the hold has to go through the soft reset.
int SetMainSequence(MainSeq state) {
    if (g_mainState == kSeqSystemErrorHold && state != kSeqSoftReset) return -1;
    DebugTrace("MAIN SEQUENCE");
    // Compared before the assignment, so setting the current state again releases nothing.
    if (state != g_mainState) ReleaseImResources();
    g_mainState = state;
    return 0;
}

void MainSequence(double elapsedSeconds) {
    // The frame's 2D state, password drawing and key hints are cleared before the step, so what
    // the step sets for this frame is kept.
    ResetFrame2DState();
    SetDrawPassWord(0);
    ResetKeyHelpHints();

    StepMainState(elapsedSeconds);

    const MainSequenceServices& services = GetMainSequenceServices();
    RunUITaskLayers();
    GetExecutorEachVSync().RunAll();
    UpdateEffectPackageLoader();
    ImFrameServices();
    ArmIntermissionBackground();
    // Drawn after the state step and the UI task layers have had their turn.
    DrawScreenFade();
    RequestAchievementStats();
    // Comes after the state step, so an error flagged during the step enters the hold in the same
    // frame.
    EventLayerTick();
    // Also after the step and the event tick, so a reason posted by either is already there when
    // the trigger looks.
    SoftResetTrigger();
    // An override forces 1.0; otherwise the display's scale is read anew each frame.
    g_outputScale = IsOutputScaleOverridden() ? 1.0f : GetDisplayScale();
    services.updateSound();
    services.pumpFileLoads();
    services.movieUpdate(elapsedSeconds);
    // Last in the frame, because the steps and services above may still use the memory it frees.
    if (IsReleaseAllRequested() != 0) FreeAllRegisteredAllocations();
}

// Puts the machine back to its first state and forgets the demo, logo and quit-dialog progress.
// With the override off, the scale stays 1.0 until the next MainSequence reads the display's.
void ResetMainSequence() {
    g_mainState = kSeqShowWindow;
    g_logoReplay = 0;
    g_battleSubStep = 0;
    g_demoIndex = 0;
    g_demoResult = 0;
    g_quitDialogResult = 0;
    g_quitDialogOpen = false;
    SetOutputScaleOverride(false);
    g_outputScale = 1.0f;
}

// The demo to start next, or the running one, since the index moves on only in the demo's ending.
int GetDemoBattleIndex() { return g_demoIndex; }

float GetOutputScale2D() { return g_outputScale; }
