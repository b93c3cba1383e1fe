#include "app/flow/main_sequence.h"

#include "app/flow/boot_logo.h"
#include "app/boot/debug_trace.h"
#include "app/settings/display_modes.h"
#include "app/boot/frame_clock.h"
#include "app/flow/game_flow.h"
#include "app/flow/game_language.h"
#include "app/progress/game_progress.h"
#include "app/flow/main_sequence_services.h"
#include "app/boot/memory.h"
#include "app/flow/scenario_start.h"
#include "app/flow/soft_reset.h"
#include "app/store/steam_services.h"
#include "app/boot/system_message.h"
#include "app/flow/title_screen.h"
#include "app/store/trophy_manager.h"
#include "battle/battle_calc.h"
#include "battleanim/battle_animation.h"
#include "draw2d/effect_slots.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/screen_fade.h"
#include "encyclopedia/executor_each_vsync.h"
#include "intermission/im_resources.h"
#include "intermission/protagonist_entry.h"
#include "intermission/title_windows.h"
#include "intermission/top_scene.h"
#include "map/map_loop.h"
#include "music/bgm_requests.h"
#include "music/mode_selection.h"
#include "music/user_music_scan.h"
#include "save/save_operations.h"
#include "save/save_screens.h"
#include "script/event_manager.h"
#include "script/scenario_flow.h"
#include "script/script_bgm.h"
#include "ui/general_dialog.h"
#include "ui/sys_text.h"
#include "ui/ui_tasks.h"
#include "unitdev/unlock_work.h"

namespace {

uint32_t g_mainState = 0;
int32_t g_logoReplay = 0;
int32_t g_battleSubStep = 0;
int32_t g_demoIndex = 0;
int32_t g_demoResult = 0;
int32_t g_quitDialogResult = 0;
bool g_quitTextLooked = false;
const char* g_quitText = nullptr;
bool g_outputScaleOverride = false;
float g_outputScale = 1.0f;
// Text buffer handed to the steps that report through one.
char g_stepText[1024] = {};

// The ending of a battle animation (75) or a demo battle (76): three sub-steps, each once the sound manager has
// nothing left to do.
void StepBattleEnding(bool demo) {
    const MainSequenceServices& services = GetMainSequenceServices();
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
            if (GetGameProgress().options[0] == 0) RequestScriptBgm(-1, -1, 0);
        } else {
            services.stopBgm(0);
            g_demoIndex = (g_demoIndex + 1) % 3;
        }
        g_battleSubStep = 2;
        break;
    default:
        SetFrameRate(1);
        g_battleSubStep = 0;
        if (!demo) {
            g_mainState = kSeqMapLoop;
        } else if (g_demoResult == 1) {
            g_mainState = 35;
        } else {
            StoreSoftResetLock(1);
            g_mainState = 28;
        }
        break;
    }
}

void StepQuitConfirmation() {
    if (!g_quitTextLooked) {
        g_quitText = GetSysText("PLAX_QUIT_CONFIRM_MESSAGE", 0);
        g_quitTextLooked = true;
    }
    const int result = OpenGeneralDialog(kDialogYesNo, g_quitText, nullptr, nullptr, nullptr, g_quitDialogResult, 1,
                                         1, -1, 18, 7);
    g_quitDialogResult = result;
    if (result == 0) {
        GetMainSequenceServices().requestQuit();
    } else if (result == 1) {
        g_quitDialogResult = 0;
        TitleReturn();
    }
}

void StepMainState(double elapsed) {
    switch (g_mainState) {
    case 0:
        ShowMainWindow();
        RequestUserMusicScan();
        SetMainSequence(1);
        break;
    case 1:
        if (IsUserMusicScanDone()) SetMainSequence(13);
        break;
    case 13:
        if (IsPlatformReady() != 0) SetMainSequence(2);
        break;
    case 2:
        ResetBootSaveCheck();
        SetMainSequence(3);
        break;
    case 3: {
        const int result = StepBootSaveCheck();
        if (result == 1 || result == 3) SetMainSequence(7);
        break;
    }
    case 4:
        if (!UpdateSystemMessage()) SetMainSequence(7);
        break;
    case 7:
        LanguageChoiceStart();
        SetMainSequence(8);
        break;
    case 8:
        if (LanguageChoiceStep() == 0) {
            StoreSoftResetLock(1);
            SetMainSequence(28);
            if (GetLanguageIndex() != GetAppliedLanguage()) ApplyLanguage();
        }
        break;
    case 9:
        GetSystemProgress().languageChosen = 0;
        LanguageChoiceStart();
        SetMainSequence(10);
        break;
    case 10:
        if (LanguageChoiceStep() == 0) {
            StoreSoftResetLock(1);
            TitleReturn();
            if (GetLanguageIndex() != GetAppliedLanguage()) ApplyLanguage();
            StoreSoftResetLock(0);
        }
        break;
    case 11:
        SoftReset();
        break;
    case 18:
        SetMainSequence(ContinueStart() ? 19 : 35);
        break;
    case 19:
        // Success needs nothing here: the loaded image asks for the soft reset that applies it (reason 11).
        if (ContinueStep() == 3) TitleReturn();
        break;
    case 21:
        SetMainSequence(StartClearDataPrompt() != 0 ? 22 : 35);
        break;
    case 22:
        if (!StepClearDataPrompt()) {
            ClearDataPromptStub();
            RequestSoftReset(kResetToTitle);
            SetMainSequence(35);
        }
        break;
    case 23:
        TitleLoadStart();
        SetMainSequence(24);
        break;
    case 24: {
        const int result = TitleLoadStep();
        if (result == 5) {
            SetMapSequenceState(7, 64);
        } else if (result == 7) {
            TitleReturn();
        }
        break;
    }
    case 27:
        RunPendingImageApply(g_stepText);
        break;
    case 28:
        BootLogoStart(g_logoReplay);
        g_logoReplay = 1;
        SetMainSequence(29);
        break;
    case 29:
        if (BootLogoStep() == 0) SetMainSequence(35);
        break;
    case 34:
        if (PollSaveOperation() != 0) {
            SelectNewestSlot();
            TitleEnter();
            StoreSoftResetLock(0);
        }
        break;
    case 35:
        StartSaveOperation(16);
        SetMainSequence(34);
        break;
    case 37:
        TitleScreen(elapsed);
        break;
    case 43:
        StartFirstScenario();
        SetMainSequence(44);
        break;
    case 45:
        PrepareNextPlaythrough();
        SetMainSequence(46);
        break;
    case 46:
        if (RunNextPlaythroughScreen()) SetMainSequence(54);
        break;
    case 47:
        StartScenario600();
        SetMainSequence(48);
        break;
    case 49:
        StartNextScenario();
        SetMainSequence(50);
        break;
    case 44:
    case 48:
    case 50:
        if (PollScenarioStart(static_cast<int>(g_mainState)) == 1) SetMainSequence(51);
        break;
    case 51:
        DebugTrace("Next Game");
        RequestAchievementStatsNow(GetTrophyManager());
        EnterMapLoop();
        ArmEventCheck(1, 0);
        break;
    case 52:
        StartSameScenario();
        SetMainSequence(53);
        break;
    case 53:
        if (PollScenarioStart(53) == 1) {
            EnterMapLoop();
            SetMapSequenceState(0, 64);
        }
        break;
    case 54:
        PlayBgmByIdAt(87, 0, 0);
        OpenModeSelection();
        SetMainSequence(55);
        break;
    case 55: {
        const int mode = StepModeSelection();
        if (mode == 0 || mode == 1) {
            GetGameProgress().gameMode = mode == 0 ? 2 : 0;
            SelectSlot10();
            CloseModeSelection();
            SetMainSequence(56);
        } else if (mode == 2) {
            SelectSlot10();
            CloseModeSelection();
            SetMainSequence(47);
        } else if (mode == 99) {
            CloseModeSelection();
            TitleReturn();
        }
        break;
    }
    case 56:
        CreateProtagonistEntry();
        SetMainSequence(57);
        break;
    case 57:
        RunProtagonistEntry(g_stepText);
        break;
    case 58:
        MapLoop(elapsed);
        break;
    case 62:
        ResetBonusCheck();
        SetMainSequence(63);
        break;
    case 63:
        if (StepBonusCheck() != 0) SetMainSequence(64);
        break;
    case 64:
        StartUnlockWork();
        PrepareTopScene(GetGameProgress().nextScenario);
        StartFadeFromBlack(1);
        SetMainSequence(65);
        break;
    case 65:
        if (IsUnlockWorkReady() && IsTopSceneReady()) {
            StartFadeToBlack(1);
            StartFadeFromBlack(8);
            PlayImBgm(121, 0);
            SetMainSequence(66);
        }
        break;
    case 66:
        RunTopScene();
        break;
    case 67:
        ResetInterruptionSequence();
        PrepareUnlockWork();
        SetMainSequence(68);
        break;
    case 68:
        if (StepInterruptionSequence() != 0) PostSoftResetReason(kResetToTitle);
        break;
    // The battle-animation states write their successor directly, without the trace.
    case 69:
    case 72:
        StopScreenFade();
        SetFrameRate(2);
        g_mainState = g_mainState + 1;
        break;
    case 70:
        GetBattleCalc().SetupFromPrep(BuildBattleScene());
        CreateBattleAnimation();
        g_mainState = 71;
        break;
    case 71:
        if (StepBattleAnimation()) {
            g_battleSubStep = 0;
            g_mainState = 75;
        }
        break;
    case 73:
        StartDemoBattle(g_demoIndex);
        g_mainState = 74;
        break;
    case 74: {
        const int result = StepDemoBattle();
        if (result == 1 || result == 2) {
            g_demoResult = result;
            g_battleSubStep = 0;
            g_mainState = 76;
        }
        break;
    }
    case 75:
        StepBattleEnding(false);
        break;
    case 76:
        StepBattleEnding(true);
        break;
    case kSeqSystemErrorHold:
        if (!UpdateSystemMessage()) {
            StoreSoftResetLock(0);
            PostSoftResetReason(kResetToTitle);
        }
        break;
    case kSeqQuitConfirm:
        StepQuitConfirmation();
        break;
    case 79:
        if (OpenTitleSystemWindow()) {
            SetMainSequence(80);
        } else {
            TitleReturn();
        }
        break;
    case 80:
        if (RunTitleSystemWindow()) TitleReturn();
        break;
    default:
        // A state without a step: the frame runs only the services.
        break;
    }
}

}  // namespace

uint32_t GetMainSequence() { return g_mainState; }

int SetMainSequence(uint32_t state) {
    if (g_mainState == kSeqSystemErrorHold && state != kSeqSoftReset) return -1;
    DebugTrace("MAIN SEQUENCE");
    g_mainState = state;
    return 0;
}

void ResetFrame2DState() {
    ResetTextStyle();
    Reset2DLayerState();
    SetViewportSubIndex(GetFrameViewportSubIndex());
}

void MainSequence(double elapsedSeconds) {
    ResetFrame2DState();
    SetDrawPassWord(0);
    ResetKeyHelpHints();

    StepMainState(elapsedSeconds);

    const MainSequenceServices& services = GetMainSequenceServices();
    RunUITaskLayers();
    GetExecutorEachVSync().RunAll();
    UpdateEffectPackageLoader();
    UpdateImResources();
    MarkImBackgroundForDraw();
    DrawScreenFade();
    RequestAchievementStats();
    EventLayerTick();
    SoftResetTrigger();
    g_outputScale = g_outputScaleOverride ? 1.0f : GetDisplayScale();
    services.updateSound();
    services.pumpFileLoads();
    services.movieUpdate(elapsedSeconds);
    if (IsReleaseAllRequested() != 0) FreeAllRegisteredAllocations();
}

void ResetMainSequence() {
    g_mainState = 0;
    g_logoReplay = 0;
    g_battleSubStep = 0;
    g_demoIndex = 0;
    g_demoResult = 0;
    g_quitDialogResult = 0;
    g_outputScaleOverride = false;
    g_outputScale = 1.0f;
}

int GetDemoBattleIndex() { return g_demoIndex; }

void SetOutputScaleOverride(bool on) { g_outputScaleOverride = on; }

float GetOutputScale2D() { return g_outputScale; }

void EndFrame2DScaled() {
    EndFrame2D(g_outputScaleOverride ? 1.0f : GetDisplayScale(), 0);
    UpdateScreenAspect();
}
