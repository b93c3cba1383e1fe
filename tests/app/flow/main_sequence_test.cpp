#include "app/boot/debug_trace.h"
#include "app/boot/system_message.h"
#include "app/boot/frame_clock.h"
#include "app/flow/game_flow.h"
#include "app/progress/game_progress.h"
#include "app/flow/game_language.h"
#include "app/flow/main_sequence.h"
#include "app/progress/play_time.h"
#include "base/soft_reset.h"
#include "app/flow/title_screen.h"
#include "battleanim/playback/battle_playback.h"
#include "battleanim/resources/battle_system.h"
#include "battleanim/playback/battle_world.h"
#include "app/input/input_manager.h"
#include "contentkit/demo.h"
#include "contentkit/startup_content.h"
#include "draw2d/effect/effect_slots.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "intermission/topmenu/top_scene.h"
#include "map/overlays/selection_effects.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/save_file_writer.h"
#include "save/screens/map_save_dialog.h"
#include "save/screens/save_load_session.h"
#include "save/screens/slot_screens.h"
#include "ui/task_factory.h"
#include "ui/task_manager.h"
#include "save/screens/save_message_box.h"
#include "save/screens/save_notice.h"
#include "ui/providers/save_operations.h"
#include "app/settings/main_graphics.h"
#include "graphics/core/graphics_context.h"
#include "support/gl_graphics_context.h"
#include "support/hint_rows.h"
#include "support/save_slots.h"
#include "app/files/file_loader.h"
#include "support/reset_mode_probe.h"
#include "script/events/event_mng.h"
#include "support/stage_archive_fixture.h"
#include "support/fake_picture_files.h"
#include "support/scripted_services.h"
#include "unitdev/rules/tac_customise.h"
#include "support/worker_wait.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using testsupport::RunFrame;
using testsupport::RunUntilState;
using testsupport::Scripted;
using testsupport::Trigger;

std::vector<std::string> g_mainTraces;
void RecordMainTrace(const char* text) { g_mainTraces.emplace_back(text); }


// The demo master data, which a loaded image's units are made from, beside a test's stage scripts.
void WriteDemoMasterDataInto(const std::string& folder) {
    contentkit::DemoOptions options;
    options.outputDir = folder;
    std::string error;
    EXPECT_TRUE(contentkit::WriteDemoMasterData(options, error)) << error;
}

class MainSequenceTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetMainSequenceWorld();
        g_mainTraces.clear();
        SetDebugTraceObserver(&RecordMainTrace);
    }
    void TearDown() override {
        SetGraphicsContextOverride(nullptr);
        testsupport::ResetMainSequenceWorld();
    }

    // Frames from the current state, recording each new state; stops when it arrives at `last` or after `limit`.
    static std::vector<MainSeq> Walk(MainSeq last, int limit, double elapsed = 1.0 / 60.0) {
        std::vector<MainSeq> states{GetMainSequence()};
        for (int i = 0; i < limit && (states.size() == 1 || states.back() != last); ++i) {
            RunFrame(elapsed);
            std::this_thread::yield();  // save operations run on worker threads
            if (GetMainSequence() != states.back()) states.push_back(GetMainSequence());
        }
        return states;
    }

    static int CountTraces(const char* text) {
        int n = 0;
        for (const std::string& t : g_mainTraces) n += t == text ? 1 : 0;
        return n;
    }

    // From a fresh title with the terms accepted to the main menu (menu state 4).
    static void ReachMenu() { testsupport::ReachTitleMenu(); }
};

TEST_F(MainSequenceTest, BootWalksFromTheWindowToTheTitle) {
    // A map save in slot 3 and, in the storage root, a key file whose action 6 takes action 20's key.
    ASSERT_TRUE(testsupport::PrepareSaveSlot(3, 1));
    InputManager& input = GetInputManager();
    input.actions = kDefaultInputActions;
    input.actions[6].keys[0][0] = input.actions[20].keys[0][0];
    std::string error;
    ASSERT_TRUE(contentkit::WriteSaveRoot(testsupport::SaveSlotFolder(""), error)) << error;
    input.actions = kDefaultInputActions;
    InitSaveSlotTable();
    SelectSlot10();
    ResetSoftResetForStart();  // locked until the boot opens it
    const std::vector<MainSeq> walk = Walk(kSeqTitle, 1'000'000);
    EXPECT_EQ(walk, (std::vector<MainSeq>{kSeqShowWindow, kSeqMusicScanWait, kSeqPlatformCheck, kSeqBootSaveCheckReset, kSeqBootSaveCheck, kSeqLanguageStart, kSeqLanguageChoice, kSeqBootLogoStart, kSeqBootLogo, kSeqSlotListRead, kSeqSlotListWait, kSeqTitle}));
    EXPECT_EQ(CountTraces("MAIN SEQUENCE"), 11);
    EXPECT_EQ(GetSoftResetLock(), 0);
    // The boot read the slot descriptions (the newest slot is current) and the key file.
    EXPECT_EQ(GetCurrentSlot(), 3);
    EXPECT_EQ(input.actions[6].keys[0][0], kDefaultInputActions[20].keys[0][0]);
    input.actions = kDefaultInputActions;
}

TEST_F(MainSequenceTest, NewGameWalksThroughModeSelectionAndNamingIntoTheMap) {
    testsupport::FakePictureFiles pictures;  // the protagonist pictures
    ReachMenu();
    testsupport::Scripted().gameModeAnswer = 0;
    const testsupport::StageScriptsFolder stages({"002a"});
    testsupport::Scripted().pumpFileLayer = true;
    testsupport::ArmResetModeProbe();
    Trigger(kActionBitOk);  // the cursor is on new game
    const std::vector<MainSeq> walk = Walk(kSeqProtagonistEntry, 200);
    EXPECT_EQ(walk, (std::vector<MainSeq>{kSeqTitle, kSeqModeSelectionOpen, kSeqModeSelection, kSeqProtagonistEntryCreate, kSeqProtagonistEntry}));
    // The protagonist entry confirms its defaults.
    for (int i = 0; i < 20 && GetMainSequence() == kSeqProtagonistEntry; ++i) {
        testsupport::TriggerProtagonistEntryStart();
        RunFrame();
    }
    const std::vector<MainSeq> rest = Walk(kSeqMapLoop, 200);
    EXPECT_EQ(rest, (std::vector<MainSeq>{kSeqFirstScenarioStart, kSeqFirstScenarioLoad, kSeqEnterGame, kSeqMapLoop}));
    EXPECT_EQ(GetGameProgress().gameMode, 2);
    EXPECT_STREQ(GetEventManager()->stageId(), "002a");
    EXPECT_EQ(testsupport::ObservedResetMode(), 1);
    EXPECT_TRUE(IsPlayTimeClockRunning());
    EXPECT_EQ(CountTraces("Next Game"), 1);
}

TEST_F(MainSequenceTest, TheExtraScenarioStartsScenario600) {
    ReachMenu();
    testsupport::Scripted().gameModeAnswer = 2;
    const testsupport::StageScriptsFolder stages({"600"});
    testsupport::Scripted().pumpFileLayer = true;
    Trigger(kActionBitOk);
    EXPECT_EQ(Walk(kSeqMapLoop, 200), (std::vector<MainSeq>{kSeqTitle, kSeqModeSelectionOpen, kSeqModeSelection, kSeqScenario600Start, kSeqScenario600Load, kSeqEnterGame, kSeqMapLoop}));
    EXPECT_STREQ(GetEventManager()->stageId(), "600");
}

TEST_F(MainSequenceTest, CancelledModeSelectionGoesBackToTheTitle) {
    ReachMenu();
    Trigger(kActionBitOk);
    EXPECT_EQ(Walk(kSeqTitle, 200), (std::vector<MainSeq>{kSeqTitle, kSeqModeSelectionOpen, kSeqModeSelection, kSeqTitle}));
}

TEST_F(MainSequenceTest, ContinueLoadsTheSlotAndAppliesItThroughTheSoftReset) {
    testsupport::SetCurrentStage("003a");
    GetGameProgress().money = 4321;
    ASSERT_TRUE(testsupport::PrepareSaveSlot(3, 1));  // the newest save puts the cursor on continue
    ReachMenu();
    EXPECT_EQ(GetTitleState().item, kTitleContinue);
    const testsupport::StageScriptsFolder stages({"003a"});
    WriteDemoMasterDataInto(stages.Path());
    testsupport::Scripted().pumpFileLayer = true;
    Trigger(kActionBitOk);
    EXPECT_EQ(Walk(kSeqMapLoop, 1'000'000), (std::vector<MainSeq>{kSeqTitle, kSeqContinueStart, kSeqContinue, kSeqSoftReset, kSeqImageApply, kSeqMapLoop}));
    EXPECT_EQ(GetGameProgress().money, 4321) << "the soft reset cleared the progress, the image brought it back";
    EXPECT_STREQ(GetEventManager()->stageId(), "003a");
}

TEST_F(MainSequenceTest, AContinueWhoseStageScriptDoesNotLoadEndsAtTheTitle) {
    testsupport::SetCurrentStage("009z");
    ASSERT_TRUE(testsupport::PrepareSaveSlot(3, 1));
    ReachMenu();
    const testsupport::StageScriptsFolder stages({"003a"});
    WriteDemoMasterDataInto(stages.Path());
    testsupport::Scripted().pumpFileLayer = true;
    Trigger(kActionBitOk);
    // On to the read of the slot descriptions, the way to the title.
    EXPECT_EQ(Walk(kSeqSlotListRead, 1'000'000), (std::vector<MainSeq>{kSeqTitle, kSeqContinueStart, kSeqContinue, kSeqSoftReset, kSeqImageApply, kSeqSoftReset, kSeqSlotListRead}));
    // The boot chose English from the platform's language name: the notice is in English.
    EXPECT_EQ(GetLanguageIndex(), 1);
    EXPECT_STREQ(SystemMessageRequest::Current().text, "stage 009z\nThe stage file could not be read");
}

TEST_F(MainSequenceTest, AFailedContinueTellsThePlayerWhyAndReturnsToTheTitle) {
    // The newest slot holds a map save whose system file was damaged since the descriptions were read.
    ASSERT_TRUE(testsupport::PrepareSaveSlot(3, 1));
    const std::string system = testsupport::SaveSlotFolder("SLOT03") + "/SYSTEM.BIN";
    std::filesystem::resize_file(system, 1000);
    ReachMenu();
    testing::internal::CaptureStderr();
    Trigger(kActionBitOk);
    EXPECT_EQ(Walk(kSeqContinue, 100), (std::vector<MainSeq>{kSeqTitle, kSeqContinueStart, kSeqContinue}));
    // The load fails on its worker; the notice is up the frame after.
    testsupport::StepUntil([] {
        RunFrame();
        return !IsSaveOperationRunning();
    });
    for (int i = 0; i < 10; ++i) RunFrame();
    EXPECT_EQ(GetMainSequence(), kSeqContinue) << "the notice waits for the player";
    EXPECT_STREQ(LastSaveNoticeKey(), "TBT_SCEDLG_SD_ERR_API_ACCESS_ERROR");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(system + ": cannot be read"), std::string::npos) << errors;
    Trigger(kActionBitOk);
    EXPECT_EQ(Walk(kSeqTitle, 100), (std::vector<MainSeq>{kSeqContinue, kSeqTitle}));
}

TEST_F(MainSequenceTest, BattleRunsAt30AndReturnsTo60OnlyAfterTheSoundWentIdleTwice) {
    // The battle's textures are made as they load.
    SetGraphicsContextOverride(testsupport::SharedGraphicsContext());
    SetMainSequence(kSeqMapLoop);
    Scripted().busyOnCommand = true;
    Scripted().soundBusy = true;
    SetMainSequence(kSeqBattleAnimRequest);
    // The battle plays its acts, its archives coming in through the file layer.
    for (int i = 0; i < 3000 && GetMainSequence() != kSeqBattleAnimEnding; ++i) {
        PumpFileLoadOnce();
        RunFrame();
    }
    EXPECT_EQ(GetMainSequence(), kSeqBattleAnimEnding);
    EXPECT_EQ(GetFrameTime(), kFrameTime30);

    // Sub-step 0 waits for the sound; once idle it stops the effects and reloads the default bank.
    RunFrame();
    EXPECT_EQ(GetMainSequence(), kSeqBattleAnimEnding);
    Scripted().soundBusy = false;
    RunFrame();
    ASSERT_TRUE(Scripted().soundBusy);  // the bank load keeps it busy
    for (int i = 0; i < 5; ++i) RunFrame();
    EXPECT_EQ(GetFrameTime(), kFrameTime30);

    Scripted().soundBusy = false;  // idle once: the map view goes and the map BGM is asked for
    RunFrame();
    Scripted().soundBusy = true;   // which keeps the sound busy again
    for (int i = 0; i < 5; ++i) RunFrame();
    EXPECT_EQ(GetMainSequence(), kSeqBattleAnimEnding);
    EXPECT_EQ(GetFrameTime(), kFrameTime30);

    Scripted().soundBusy = false;  // idle twice
    RunFrame();
    EXPECT_EQ(GetMainSequence(), kSeqMapLoop);
    EXPECT_EQ(GetFrameTime(), kFrameTime60);
    // The battle states change without the trace.
    EXPECT_EQ(CountTraces("MAIN SEQUENCE"), 2);
}

// A frame of the demo battle: the main sequence, then the file layer's step (the game's frame pass pumps it).
void DemoFrame() {
    RunFrame(1.0 / 30.0);
    PumpFileLoadOnce();
}

// Frames until the main sequence stands on `state`; false after `limit`.
bool RunDemoUntil(MainSeq state, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (GetMainSequence() == state) return true;
        DemoFrame();
    }
    return GetMainSequence() == state;
}

// Runs the demo battle until its playback has begun, then asks for its end as Start would: the demo answers 1.
void CancelDemoOncePlaying() {
    for (int frame = 0; frame < 2000; ++frame) {
        const Telmar::ObjWorld* world = GetBattleWorld();
        if (world != nullptr && world->input != nullptr) break;
        DemoFrame();
    }
    GetBtlSystem().flags.Set(kFlagDemoEnd, true);
}

TEST_F(MainSequenceTest, AttractModeCyclesTheDemoBattles) {
    std::vector<int> demos;
    TitleEnter();
    for (int cycle = 0; cycle < 4; ++cycle) {
        ASSERT_TRUE(RunUntilState(kSeqDemoBattleRequest, 2000, 1.0 / 30.0)) << "cycle " << cycle;
        demos.push_back(GetDemoBattleIndex());
        EXPECT_EQ(GetFrameTime(), kFrameTime60);
        RunFrame();
        EXPECT_EQ(GetFrameTime(), kFrameTime30);
        CancelDemoOncePlaying();
        ASSERT_TRUE(RunDemoUntil(kSeqDemoBattleEnding, 2000));
        ASSERT_TRUE(RunUntilState(kSeqTitle, 1'000'000));  // through the slot descriptions' read
    }
    EXPECT_EQ(demos, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(GetDemoBattleIndex(), 1);
}

TEST_F(MainSequenceTest, ADemoThatAsksForTheLogosLocksTheResetAndReplaysThem) {
    // Demo set 0 plays its three demos to the end: the logos again.
    SetMainSequence(kSeqDemoBattleRequest);
    std::vector<MainSeq> states{GetMainSequence()};
    for (int i = 0; i < 30000 && states.back() != kSeqBootLogoStart; ++i) {
        DemoFrame();
        if (GetMainSequence() != states.back()) states.push_back(GetMainSequence());
    }
    EXPECT_EQ(states, (std::vector<MainSeq>{kSeqDemoBattleRequest, kSeqDemoBattleStart, kSeqDemoBattle, kSeqDemoBattleEnding, kSeqBootLogoStart}));
    EXPECT_EQ(GetSoftResetLock(), 1);
}

TEST_F(MainSequenceTest, SystemErrorHoldRefusesEveryStateButTheSoftReset) {
    SetMainSequence(kSeqSystemErrorHold);
    EXPECT_EQ(SetMainSequence(kSeqSlotListRead), -1);
    EXPECT_EQ(GetMainSequence(), kSeqSystemErrorHold);
    EXPECT_EQ(SetMainSequence(kSeqSoftReset), 0);
    EXPECT_EQ(GetMainSequence(), kSeqSoftReset);
}

TEST_F(MainSequenceTest, AnEventErrorHoldsTheSequenceAndLandsOnTheTitle) {
    SetMainSequence(kSeqMapLoop);
    SetEventLayerErrorFlag(1);
    RunFrame();
    EXPECT_EQ(GetMainSequence(), kSeqSystemErrorHold);  // entered in the frame's services
    EXPECT_EQ(GetEventLayerErrorFlag(), 0);
    // Anything that tries to move the sequence meanwhile is refused.
    EXPECT_EQ(SetMainSequence(kSeqMapLoop), -1);
    RunFrame();
    EXPECT_EQ(GetMainSequence(), kSeqSoftReset);  // reason 1 posted by the step, taken by the same frame's trigger
    EXPECT_EQ(Walk(kSeqTitle, 1'000'000), (std::vector<MainSeq>{kSeqSoftReset, kSeqSlotListRead, kSeqSlotListWait, kSeqTitle}));
}

TEST_F(MainSequenceTest, QuitConfirmation) {
    SetMainSequence(kSeqQuitConfirm);
    RunFrame();
    RunFrame();
    EXPECT_EQ(GetMainSequence(), kSeqQuitConfirm);  // still asking
    EXPECT_EQ(Scripted().quitRequests, 0);

    // The cursor starts on "yes"; "Right" moves it to "no" and "Ok" answers.
    Trigger(kActionBitRight);
    RunFrame();
    EXPECT_EQ(GetMainSequence(), kSeqQuitConfirm);
    Trigger(kActionBitOk);
    RunFrame();
    EXPECT_EQ(GetMainSequence(), kSeqTitle);
    EXPECT_EQ(Scripted().quitRequests, 0);

    // Asked again, from "yes": "Ok" quits; a cancel would have meant "no".
    SetMainSequence(kSeqQuitConfirm);
    RunFrame();
    Trigger(kActionBitOk);
    RunFrame();
    EXPECT_EQ(Scripted().quitRequests, 1);

    SetMainSequence(kSeqQuitConfirm);
    RunFrame();
    Trigger(kActionBitCancel);
    RunFrame();
    EXPECT_EQ(GetMainSequence(), kSeqTitle);
    EXPECT_EQ(Scripted().quitRequests, 1);
}

TEST_F(MainSequenceTest, AStateWithoutAStepRunsOnlyTheServices) {
    constexpr auto kStateWithoutStep = static_cast<MainSeq>(5);
    SetMainSequence(kStateWithoutStep);
    const int updates = Scripted().soundUpdates;
    RunFrame();
    RunFrame();
    EXPECT_EQ(GetMainSequence(), kStateWithoutStep);
    EXPECT_EQ(Scripted().soundUpdates, updates + 2);
}

TEST_F(MainSequenceTest, AfterAScenarioTheIntermissionLeadsToTheNextScenario) {
    std::memcpy(GetGameProgress().currentScenario, "002a", 4);
    std::memcpy(GetGameProgress().nextScenario, "003a", 4);
    const testsupport::StageScriptsFolder stages({"003a"});
    // The top menu's backdrop starts its effects from the demo's effect archive.
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    std::string error;
    ASSERT_TRUE(contentkit::WriteDemoStartUpContent(
        {std::string(source != nullptr ? source : ".") + "/content/demo", stages.Path()}, error))
        << error;
    testsupport::Scripted().pumpFileLayer = true;
    GetTacState().damageTotal = 5000;
    SetMainSequence(kSeqBonusCheckReset);
    // The loads run on the file layer's workers: the walk waits for them however long a loaded machine takes.
    EXPECT_EQ(Walk(kSeqTopScene, 1'000'000), (std::vector<MainSeq>{kSeqBonusCheckReset, kSeqBonusCheck, kSeqIntermissionPrepare, kSeqIntermissionWait, kSeqTopScene}));
    EXPECT_EQ(GetTacState().damageTotal, 0u) << "the TAC damage total starts again with the intermission";
    // The menu stays until the player leaves: cancel points at item 15, which refuses while the backdrop starts.
    EXPECT_TRUE(ImTopScene::IsEntered());
    Trigger(kActionBitCancel);
    RunFrame();
    Trigger(47);  // any input: the item follows the cursor
    RunFrame();
    Trigger(kActionBitOk);
    RunFrame();
    EXPECT_EQ(ImTopScene::State().cursor.state[0], 15);
    EXPECT_EQ(ImTopScene::State().pendingPhase, -1) << "the backdrop is not ready yet";
    for (int i = 0; i < 200 && !EffectBackdrop::IsReady(); ++i) RunFrame();
    ASSERT_TRUE(EffectBackdrop::IsReady());
    EXPECT_EQ(GetMainSequence(), kSeqTopScene);
    Trigger(kActionBitOk);
    RunFrame();
    EXPECT_EQ(ImTopScene::State().pendingPhase, kImPhaseLeaveForNext);
    EXPECT_EQ(Walk(kSeqMapLoop, 1'000'000), (std::vector<MainSeq>{kSeqTopScene, kSeqNextScenarioStart, kSeqNextScenarioLoad, kSeqEnterGame, kSeqMapLoop}));
    // The effects the backdrop loaded from this folder go with it.
    EffectBackdrop::Reset();
    ResetSelectionEffects();
    ResetEffectSystem();
    ClearEffectAnimPackages();
    EXPECT_STREQ(GetEventManager()->stageId(), "003a");
}

TEST_F(MainSequenceTest, TheInterruptionSequenceSavesTheSystemBlockAndResetsToTheTitle) {
    testsupport::BlankHintRows();  // no hint to draw: the presentation ends at once
    SetMainSequence(kSeqInterruptionStart);
    EXPECT_EQ(Walk(kSeqTitle, 1'000'000), (std::vector<MainSeq>{kSeqInterruptionStart, kSeqInterruption, kSeqSoftReset, kSeqSlotListRead, kSeqSlotListWait, kSeqTitle}));
    ResetHintTable();
    // The settings were saved into the autosave: a fresh system file, as the slot had none.
    EXPECT_EQ(std::filesystem::file_size(testsupport::SaveSlotFolder("AUTOSAVE") + "/SYSTEM.BIN"), 1'228'800u);
}

// Frames until the save-and-load flow shows its slot list (the descriptions are read on worker threads).
// Frames until the save and load flow shows its slot list. The slot reads run on a worker thread, which a loaded
// machine may not schedule for a while: while one runs each frame gives it a moment, for at most a minute.
bool RunUntilSlotList() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        const SaveLoadSession* session = GetSaveLoadSession();
        if (session != nullptr && session->state == kSessionList) return true;
        RunFrame();
        if (IsSaveOperationRunning()) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        } else {
            std::this_thread::yield();
        }
    }
    return false;
}

TEST_F(MainSequenceTest, TheTitleLoadLeftWithCancelReturnsToTheTitle) {
    SetMainSequence(kSeqTitleLoadStart);
    ASSERT_TRUE(RunUntilSlotList());
    EXPECT_EQ(GetMainSequence(), kSeqTitleLoad);
    Trigger(kActionBitCancel);
    EXPECT_EQ(Walk(kSeqTitle, 20), (std::vector<MainSeq>{kSeqTitleLoad, kSeqTitle}));
    EXPECT_EQ(GetSaveLoadSession(), nullptr);
}

// The quick-save window, opened as the map opens it, waited for by `owner`.
using QuickSaveWindow = std::unique_ptr<KZT_UITask, void (*)(KZT_UITask*)>;
QuickSaveWindow OpenQuickSave(KZT_UITask& owner) {
    QuickSaveWindow task(CreateUITask(kQuickSaveTask), &DeleteUITask);
    if (task == nullptr) return task;
    task->Open(nullptr, nullptr);
    task->parent = &owner;
    return task;
}

// One step of a window on its own (outside the frame loop) with an action pressed for that step only.
int StepTask(KZT_UITask& task, int action = -1) {
    if (action >= 0) Trigger(action);
    const int result = task.Update(0);
    std::this_thread::yield();
    InputManager& input = GetInputManager();
    input.triggered = 0;
    input.repeated = 0;
    return result;
}

TEST_F(MainSequenceTest, ASlotLoadedThroughTheLoadScreenReachesTheMapAndAQuickSaveThereIsListed) {
    testsupport::SetCurrentStage("003a");
    GetGameProgress().money = 4321;
    ASSERT_TRUE(testsupport::PrepareSaveSlot(1, 1));
    const testsupport::StageScriptsFolder stages({"003a"});
    WriteDemoMasterDataInto(stages.Path());
    testsupport::Scripted().pumpFileLayer = true;
    GetGameProgress().money = 0;

    // From the title's load item: the list, then "Ok" on slot 1.
    SetMainSequence(kSeqTitleLoadStart);
    ASSERT_TRUE(RunUntilSlotList());
    EXPECT_EQ(GetSaveLoadSession()->entries[2].status, kSlotValid);
    Trigger(kActionBitOk);
    EXPECT_EQ(Walk(kSeqMapLoop, 1'000'000), (std::vector<MainSeq>{kSeqTitleLoad, kSeqSoftReset, kSeqImageApply, kSeqMapLoop}));
    EXPECT_EQ(GetGameProgress().money, 4321) << "the image brought the progress back";
    EXPECT_STREQ(GetEventManager()->stageId(), "003a");
    EXPECT_EQ(GetSaveLoadSession(), nullptr);

    // On the map: the quick-save window saves into slot 2.
    GetGameProgress().money = 9876;
    KZT_UITask owner;
    const QuickSaveWindow task = OpenQuickSave(owner);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(StepTask(*task), kTaskKeepRunning);
    EXPECT_EQ(StepTask(*task), kTaskKeepRunning);
    // The selector keeps a cursor of 1 or more from earlier dialogs: up to "save".
    for (int i = 0; i < 3 && GetSlotListState().selector != 0; ++i) StepTask(*task, kActionBitUp);
    EXPECT_EQ(StepTask(*task, kActionBitOk), kTaskKeepRunning);  // the selector's "save"
    int stepResult = kTaskKeepRunning;
    testsupport::StepUntil([&] {
        if (GetSaveLoadSession() != nullptr && GetSaveLoadSession()->state == kSessionList) return true;
        stepResult = StepTask(*task);
        return stepResult != kTaskKeepRunning;
    });
    ASSERT_EQ(stepResult, kTaskKeepRunning);
    ASSERT_NE(GetSaveLoadSession(), nullptr);
    EXPECT_EQ(GetSaveLoadSession()->mode, kSaveModeMapDialog);
    StepTask(*task, kActionBitDown);
    StepTask(*task, kActionBitOk);
    EXPECT_STREQ(GetSaveLoadSession()->questionKey, "PLAX_IM_STAGE_SAVE_NEWDATA");
    StepTask(*task, kActionBitOk);  // yes
    // The save runs on a worker thread.
    testsupport::StepUntil([&] {
        if (GetSaveLoadSession()->noticeShown) return true;
        StepTask(*task);
        return false;
    });
    ASSERT_TRUE(GetSaveLoadSession()->noticeShown);
    int result = StepTask(*task, kActionBitOk);  // the notice closes
    for (int i = 0; i < 10 && result == kTaskKeepRunning; ++i) result = StepTask(*task);
    EXPECT_EQ(result, kTaskCloseToFocus);
    EXPECT_EQ(GetMapSaveDialog().saveResult, 1);
    task->Close(0);
    EXPECT_EQ(GetMainSequence(), kSeqMapLoop) << "no quit asked";

    // The slot list shows the new save with its description.
    StartSaveLoadSession(kSaveModeMenuLoad);
    testsupport::StepUntil([] {
        if (GetSaveLoadSession()->state == kSessionList) return true;
        StepSaveLoadSession();
        return false;
    });
    const SlotEntry& saved = GetSaveLoadSession()->entries[3];
    EXPECT_EQ(saved.status, kSlotValid);
    SlotEntryTexts texts;
    FormatSlotEntry(saved, texts);
    EXPECT_EQ(texts.numbers[6], 9876) << "its money";
    EXPECT_EQ(saved.description[0], 1) << "a map save";
    EXPECT_NE(texts.time[0], '\0');
    ReleaseSaveLoadSession();
}

TEST_F(MainSequenceTest, QuittingTheMapSaveDialogLeavesTheMapAndCancellingItDoesNot) {
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "quit" : "cancel");
        SetMainSequence(kSeqMapLoop);
        SetMapExitFlags(0);
        KZT_UITask owner;
        const QuickSaveWindow task = OpenQuickSave(owner);
        ASSERT_NE(task, nullptr);
        StepTask(*task);
        StepTask(*task);
        if (quit) {
            for (int i = 0; i < 3 && GetSlotListState().selector != 1; ++i) StepTask(*task, kActionBitDown);
        }
        // Either ends the dialog at once, without the slot list.
        EXPECT_EQ(StepTask(*task, quit ? kActionBitOk : kActionBitCancel), kTaskCloseToFocus);
        EXPECT_EQ(GetSaveLoadSession(), nullptr);
        task->Close(0);
        EXPECT_EQ(GetMainSequence(), quit ? kSeqInterruptionStart : kSeqMapLoop);
        EXPECT_EQ(GetMapExitFlags(), quit ? kMapExitQuit : 0u);
    }
}

TEST_F(MainSequenceTest, TheClearDataPromptEndsWithASoftResetToTheTitle) {
    SetMainSequence(kSeqClearDataPromptStart);
    ASSERT_TRUE(RunUntilSlotList());
    EXPECT_EQ(GetSaveLoadSession()->mode, kSaveModeStageSaveMenu);
    Trigger(kActionBitCancel);  // no save: the question whether to go back to the title follows
    for (int i = 0; i < 10 && GetSaveMessageBox().open == 0; ++i) RunFrame();
    ASSERT_EQ(GetSaveMessageBox().open, 1);
    Trigger(kActionBitOk);  // its first answer
    // The reason posted as the prompt ends waits out state 35 and the description read that starts there (the
    // operation holds the lock), and is taken in the frame the read ends.
    EXPECT_EQ(Walk(kSeqTitle, 1'000'000), (std::vector<MainSeq>{kSeqClearDataPrompt, kSeqSlotListRead, kSeqSlotListWait, kSeqSoftReset, kSeqSlotListRead, kSeqSlotListWait, kSeqTitle}));
    EXPECT_EQ(GetSoftResetLock(), 0);
}

}  // namespace
