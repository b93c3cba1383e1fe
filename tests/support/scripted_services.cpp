#include "support/scripted_services.h"
#include "save/images/image_apply.h"
#include "save/screens/save_screens.h"
#include "support/fake_picture_files.h"
#include "support/save_slots.h"

#include "app/boot/debug_trace.h"
#include "app/boot/frame_clock.h"
#include "app/flow/game_flow.h"
#include "app/flow/game_language.h"
#include "app/progress/game_progress.h"
#include "app/flow/main_sequence.h"
#include "base/memory.h"
#include "app/progress/play_time.h"
#include "data/scenario/scenario_start.h"
#include "base/soft_reset.h"
#include "app/flow/title_screen.h"
#include "app/input/input_manager.h"
#include "app/store/trophy_manager.h"
#include "battleanim/playback/battle_animation.h"
#include "data/scenario/scenario_table.h"
#include "draw2d/effect/effect_slots.h"
#include "support/effect_data.h"
#include "draw2d/screen_fade.h"
#include "intermission/nameentry/protagonist_entry.h"
#include "map/map_phase_context.h"
#include "data/event_manager.h"
#include "support/map_display_options.h"
#include "app/files/stage_package.h"
#include "app/files/file_loader.h"
#include "app/sound/sound_update.h"
#include "ui/dialogs/general_dialog.h"

#include <gtest/gtest.h>

#include <thread>

namespace testsupport {
namespace {

ScriptedServices g_scripted;

void Log(const char* name) {
    if (g_scripted.callLog != nullptr) g_scripted.callLog->emplace_back(name);
}

// The range check comes first because bitset::test throws for an index of 64 or more; such an
// action simply reads as not pressed.
bool ScriptedTriggered(int action) { return action >= 0 && action < 64 && g_scripted.triggered.test(action); }
bool ScriptedHeld(int action) { return action >= 0 && action < 64 && g_scripted.held.test(action); }
bool ScriptedRepeated(int action) { return action >= 0 && action < 64 && g_scripted.repeated.test(action); }
void ScriptedSwap(bool swapped) { g_scripted.confirmCancelSwapped = swapped; }
MouseSnapshot ScriptedMouse() { return g_scripted.mouse; }

void ScriptedReleaseMouse() {
    ++g_scripted.mouseReleases;
    Log("ReleaseMouse");
}

void ScriptedUpdateSound() { ++g_scripted.soundUpdates; }

// Runs after the stop and bank-load commands but not after ScriptedPlaySe, so playing an effect
// never makes the sound layer busy.
void BusyAfterCommand() {
    if (g_scripted.busyOnCommand) g_scripted.soundBusy = true;
}

int ScriptedPlaySe(int bank, int cue, int) {
    g_scripted.soundEffects.emplace_back(bank, cue);
    return 0;
}

int ScriptedStopAllSe() {
    Log("StopAllSe");
    BusyAfterCommand();
    return 0;
}

int ScriptedLoadSeBank(int, int, int) {
    Log("LoadSeBank");
    BusyAfterCommand();
    return 0;
}

int ScriptedStopBgm(int) {
    ++g_scripted.bgmStops;
    BusyAfterCommand();
    return 0;
}

bool ScriptedSoundIdle() { return !g_scripted.soundBusy; }
bool ScriptedBgmStopped() { return g_scripted.bgmStopped; }

void ScriptedResetSound() {
    ++g_scripted.soundResets;
    Log("ResetSound");
}

// The game's frame steps the file layer without waiting: the pause of a blocking wait (PumpFileLoadOnce) would only
// slow every frame of a test by a millisecond.
void ScriptedPump() {
    if (!g_scripted.pumpFileLayer) return;
    UpdateSound();
    PumpFileLoads();
}
bool ScriptedLoadBusy() { return g_scripted.loadLayerBusy; }

int ScriptedStartEntryLoad(const char* archive, const char* name) {
    // One entry load at a time: until the running one is released, another start gets -1 and is
    // not recorded in entryLoads.
    if (g_scripted.entryLoadRunning) return -1;
    g_scripted.entryLoads.push_back(std::string(archive) + "|" + name);
    g_scripted.entryLoadRunning = true;
    g_scripted.entryLoadPolled = 0;
    return 0;
}

int ScriptedPollEntryLoad(std::span<const uint8_t>* data) {
    // Static because the caller's span still points at these bytes after the function returns.
    static const uint8_t kBytes[4] = {'D', 'D', 'S', ' '};
    if (!g_scripted.entryLoadRunning) return -1;
    // With entryLoadPolls at 3, the first two polls return 0 and the third returns 1 with the
    // bytes. The count is not reset on arrival, so further polls also return 1 until the load is
    // released.
    if (++g_scripted.entryLoadPolled < g_scripted.entryLoadPolls) return 0;
    if (data != nullptr) *data = kBytes;
    return 1;
}

void ScriptedReleaseEntryLoad() {
    g_scripted.entryLoadRunning = false;
    ++g_scripted.entryLoadReleases;
}

bool ScriptedMovieStop() { return g_scripted.movieIdle; }
void ScriptedMovieUpdate(double) {}
void ScriptedQuit() { ++g_scripted.quitRequests; }

}  // namespace

ScriptedServices& Scripted() { return g_scripted; }

void InstallScriptedServices() {
    // Replaces the whole record, callLog and pumpFileLayer included, so a test sets its fields
    // after this call, not before.
    g_scripted = ScriptedServices{};
    // Starts from the default table, so a service that is not replaced below keeps its default
    // function.
    MainSequenceServices s = DefaultMainSequenceServices();
    s.isTriggered = &ScriptedTriggered;
    s.isHeld = &ScriptedHeld;
    s.isRepeated = &ScriptedRepeated;
    s.setConfirmCancelSwap = &ScriptedSwap;
    s.readMouse = &ScriptedMouse;
    s.releaseMouse = &ScriptedReleaseMouse;
    s.updateSound = &ScriptedUpdateSound;
    s.playSeInBank = &ScriptedPlaySe;
    s.stopAllSe = &ScriptedStopAllSe;
    s.loadSeBank = &ScriptedLoadSeBank;
    s.stopBgm = &ScriptedStopBgm;
    s.isSoundIdle = &ScriptedSoundIdle;
    s.isBgmStopped = &ScriptedBgmStopped;
    s.resetSound = &ScriptedResetSound;
    s.pumpFileLoads = &ScriptedPump;
    s.isLoadLayerBusy = &ScriptedLoadBusy;
    s.startEntryLoad = &ScriptedStartEntryLoad;
    s.pollEntryLoad = &ScriptedPollEntryLoad;
    s.releaseEntryLoad = &ScriptedReleaseEntryLoad;
    s.requestMovieStop = &ScriptedMovieStop;
    s.movieUpdate = &ScriptedMovieUpdate;
    s.requestQuit = &ScriptedQuit;
    SetMainSequenceServices(s);
}

void ResetMainSequenceWorld() {
    // The title's effects load on demand from the effect archive.
    UseDemoEffectData();
    UseEmptyPictureFiles();
    InstallScriptedServices();
    SetDebugTraceObserver(nullptr);
    ResetMainSequence();
    ResetTitleScreen();
    // The manager registers store callbacks; it must not outlive the store at exit.
    DestroyTrophyManager();
    ResetSoftResetForStart();
    // A loaded image an earlier case left pending would make the next reset rebuild the data model from files.
    DiscardPendingImageApply();
    StoreSoftResetLock(0);
    InitSystemProgress();
    // Consent starts at 0; ReachTitleMenu sets it to 1 before it enters the title.
    GetSystemProgress().consentGiven = 0;
    GetSystemProgress().language = 1;
    GetSystemProgress().languageChosen = 1;
    StoreAppliedLanguage(1);
    ResetGameProgress(0);
    SetEventLayerErrorFlag(0);
    ClearScenarioRetry();
    SetPlayTimeCounter(nullptr);
    ResetPlayTimeClock();
    ReleaseEffectPackages();
    ClearEffectAnimPackages();
    ResetEffectSystem();
    StopScreenFade();
    SetFrameRate(1);
    // A save operation still running ends before the registered blocks (its buffers among them) are released.
    UseEmptySaveStorage();
    ResetSaveScreens();
    // A battle animation left running is released before the registered blocks (its world among them).
    ReleaseBattleAnimation();
    // The registered blocks are freed only if a release had already been requested.
    if (IsReleaseAllRequested() != 0) FreeAllRegisteredAllocations();
    ResetScenarioTable();
    ResetMapPhaseContext();
    // Set after InstallScriptedServices, whose fresh record holds -1. After a world reset the mode
    // prompt is therefore cancelled unless the test picks another answer.
    g_scripted.gameModeAnswer = 99;
    DestroyEventManager();
    DestroyStagePackages();
    testsupport::ClearMapDisplayOptions();
    ResetGeneralDialogs();
    // The input manager lies outside the scripted record, so triggers left over from an earlier
    // case have to be cleared here as well.
    GetInputManager().triggered = 0;
    GetInputManager().repeated = 0;
}

void RunFrame(double elapsedSeconds) {
    // The Down count returns to 0 outside the prompt, so the next prompt is answered from its
    // first choice again.
    if (GetMainSequence() != kSeqModeSelection) {
        g_scripted.gameModeDowns = 0;
    } else if (g_scripted.gameModeAnswer == 99) {
        Trigger(kActionBitCancel);
    } else if (g_scripted.gameModeAnswer >= 0) {
        // With an answer of 2, two frames send Down while the count goes from 0 to 2, and the
        // third sends Ok. An answer of 0 sends Ok at once; -1 matches neither branch and sends
        // nothing.
        const bool down = g_scripted.gameModeDowns < g_scripted.gameModeAnswer;
        g_scripted.gameModeDowns += down ? 1 : 0;
        Trigger(down ? kActionBitDown : kActionBitOk);
    }
    MainSequence(elapsedSeconds);
    // Cleared after the step, so an action triggered before RunFrame is seen by exactly one frame.
    // Held actions and the other mouse fields carry over.
    g_scripted.triggered.reset();
    g_scripted.repeated.reset();
    GetInputManager().triggered = 0;
    GetInputManager().repeated = 0;
    g_scripted.mouse.buttonsPressed = 0;
    g_scripted.mouse.buttonsClicked = 0;
    g_scripted.mouse.wheel = 0;
    g_scripted.mouse.moved = false;
}

bool RunUntilState(MainSeq state, int limit, double elapsedSeconds) {
    for (int i = 0; i < limit; ++i) {
        // Tested before each frame, so no frame runs when the state is already reached; the test
        // after the loop catches a state reached by the last frame.
        if (GetMainSequence() == state) return true;
        RunFrame(elapsedSeconds);
        std::this_thread::yield();  // save operations run on worker threads
    }
    return GetMainSequence() == state;
}

void Trigger(int action) {
    // The action must be 0 to 63: bitset::set throws for anything else, a negative one included,
    // before the shift below is reached.
    g_scripted.triggered.set(static_cast<std::size_t>(action));
    // The windows of the UI layer ask the input manager itself.
    InputManager& input = GetInputManager();
    // Stays at 1 afterwards; RunFrame clears only the triggered and repeated masks.
    input.enabled = 1;
    input.triggered |= uint64_t{1} << action;
    input.repeated |= uint64_t{1} << action;
}

void TriggerProtagonistEntryStart(int column) {
    NameEntry::ProtagonistEntry* entry = NameEntry::GetProtagonistEntry();
    if (GetMainSequence() != kSeqProtagonistEntry || entry == nullptr) return;
    // Each call triggers one step, so it is called once before every frame. With column 0 and the
    // cursor at 1, the first call sends Left and the next one Ok; from then on the name stage
    // sends Up until the cursor is on the start item.
    if (NameEntry::GetEntryStage() == 0) {
        const int at = entry->select.cursor.x;
        Trigger(at == column ? kActionBitOk : at > column ? kActionBitLeft : kActionBitRight);
    } else if (entry->name.cursor.y == NameEntry::kItemGameStart) {
        Trigger(kActionBitOk);
    } else {
        Trigger(kActionBitUp);
    }
}

void ReachTitleMenu() {
    SetConsentGiven(1);
    TitleEnter();
    // At most 600 frames of a thirtieth of a second, 20 seconds of elapsed time. Input is
    // triggered only in menu state 1, the opening, and the loop ends as soon as state 4 is
    // reached.
    for (int i = 0; i < 600 && GetTitleState().menuState != 4; ++i) {
        if (GetTitleState().menuState == 1) Trigger(kActionBitAnyInput);
        RunFrame(1.0 / 30.0);
    }
    EXPECT_EQ(GetTitleState().menuState, 4) << "the title menu did not open";
}

}  // namespace testsupport
