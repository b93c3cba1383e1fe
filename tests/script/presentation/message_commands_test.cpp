// The message commands run as an event's script over a stage package's scenes: map dialogues and their end (map
// cursor, battle-message override, screen fade), story demos started with and without a wait, the wait on a demo's
// background, the presence fix-up of the dialogue flags and the system message box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <array>
#include <vector>

#include "app/input/input_actions.h"
#include "app/files/file_loader.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "contentkit/demo_master_data.h"
#include "data/hints/hint_table.h"
#include "data/coordinator.h"
#include "data/records/unit_objects.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/scenario/scenario_executor.h"
#include "data/providers/broadcaster.h"
#include "dialogue/scripted_input.h"
#include "data/providers/script_engines.h"
#include "draw2d/screen_fade.h"
#include "map/camera/map_camera_ctrl.h"
#include "map/camera/queued_camera_requests.h"
#include "ui/providers/bgm_requests.h"
#include "save/screens/save_message_box.h"
#include "script/commands/message_commands.h"
#include "data/lua/event_skip.h"
#include "script/scenario_flow.h"
#include "script/script_fades.h"
#include "script/mapview/script_runner.h"
#include "script/script_messages.h"
#include "app/files/stage_package.h"
#include "support/audio_signal.h"
#include "support/bgm_sound_fixture.h"
#include "support/data_folder.h"
#include "support/hint_rows.h"
#include "support/save_box_answer.h"
#include "support/stage_archive_fixture.h"
#include "support/world_fixture.h"
#include "draw2d/providers/map_loop.h"

namespace {

// Map dialogue 0 counts down 5 frames; story demo 1 counts down 6.
constexpr const char* kDialogues = R"(local data = {}
data[0] = {{63, 5}, {18}, {126}}
function GetScenarioDataFromLuaFile() return data end)";
constexpr const char* kDemos = R"(local data = { {{63, 6}, {18}, {126}} }
function GetScenarioDataFromLuaFile() return data end)";

// Hint scene 4 counts down 5 frames.
constexpr const char* kHintScenes = R"(local data = {}
data[4] = {{63, 5}, {18}, {126}}
function GetScenarioDataFromLuaFile() return data end)";

constexpr int32_t kOverrideFlag = 57;

void EndMessageFrame() {
    testsupport::PumpStagePackages();
    testsupport::SaveBoxFrameEnd();
}

void ClearMessageWorld() {
    ClearEventSkip();
    ResetEventSkipState();
    testsupport::ReleaseSceneWorld();
    maptest::ReleaseCameraObjects();
    StopScreenFade();
    testsupport::ResetSaveBox();
    std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
    std::memset(&GetSystemProgress(), 0, sizeof(SystemProgress));
    ResetHintTable();
    testsupport::BlankHintRows();
    ShutdownSound();
}

class MessageCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        ClearMessageWorld();
        ASSERT_TRUE(testsupport::WriteStageArchive(
            folder_.Path(), {testsupport::StageOf("scn", {{"dlgev", kDialogues}, {"sdemo", kDemos}}),
                             testsupport::StageOf("500", {{"sdemo", kDemos}}),
                             testsupport::StageOf("700", {{"dlgev", kHintScenes}})}));
        ASSERT_TRUE(testsupport::WriteSceneLuaUtility(folder_));
        testsupport::SetCurrentStage("scn");
        ASSERT_TRUE(CreateScriptEngines());
        ASSERT_TRUE(script_.Open());
    }
    void TearDown() override { ClearMessageWorld(); }

    int Run(const std::string& body) { return script_.Run(body); }
    static bool ExecutorIdle() { return rask::mt::ScenarioExecutor::Instance()->GetScriptName() == nullptr; }

    testsupport::DataFolder folder_;
    mapviewtest::ScriptRunner script_{EndMessageFrame};
};

TEST_F(MessageCommandsTest, AMapDialogueHoldsTheScriptAndItsEndHidesTheCursorUnlessKept) {
    struct Case {
        const char* line;
        int32_t cursorAfter;
    };
    for (const Case c : {Case{"SC_MESS_B(0)", 0}, Case{"SC_MESS_B(0, 2)", 1}, Case{"SC_MESS_B(0, 1)", 0}}) {
        SCOPED_TRACE(c.line);
        MapCameraCtrl& camera = maptest::MakeMapCamera();
        camera.cursorShown = 1;
        GameFlagSet(kOverrideFlag);
        StartScreenFade({0, 0, 0, 1}, {0, 0, 0, 1}, 10, 0.0f, 1);
        const int frames = Run(c.line);
        EXPECT_GT(frames, 5) << "loads the chunk, then the countdown of 5";
        EXPECT_LT(frames, mapviewtest::kScriptFrameLimit);
        const MessageCommandView view = GetMessageCommandView();
        EXPECT_EQ(view.kind, 1);
        EXPECT_EQ(view.scene, 0);
        ASSERT_TRUE(ExecutorIdle());
        EXPECT_EQ(camera.cursorShown, c.cursorAfter);
        EXPECT_EQ(GameFlagGet(kOverrideFlag), 0) << "the battle-message override is cleared";
        EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff);
        maptest::ReleaseCameraObjects();
    }
}

TEST_F(MessageCommandsTest, UnderTheSkipTheDialogueEndLeavesTheFade) {
    StartEventSkip();
    StartScreenFade({0, 0, 0, 1}, {0, 0, 0, 1}, 10, 0.0f, 1);
    EXPECT_LT(Run("SC_MESS_B(0)"), mapviewtest::kScriptFrameLimit);
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeRunning);
}

TEST_F(MessageCommandsTest, ASceneThatIsNotThereEndsTheWait) {
    EXPECT_LT(Run("SC_MESS_B(7)"), mapviewtest::kScriptFrameLimit);
    EXPECT_LT(Run("SC_SDEMO_B(7)"), mapviewtest::kScriptFrameLimit);
    EXPECT_TRUE(ExecutorIdle());
}

TEST_F(MessageCommandsTest, AStoryDemoWithFlagsReturnsAtOnceAndALaterWaitHoldsForIt) {
    EXPECT_EQ(Run("SC_SDEMO_B(1, 1)"), 0);
    EXPECT_EQ(GetMessageCommandView().flags, kMessageStoryDemo);
    EXPECT_EQ(GetMessageCommandView().kind, 2);
    EXPECT_STREQ(GetMessageCommandView().scenarioId, "scn");
    EXPECT_FALSE(ExecutorIdle());
    const int frames = Run("SC_SDEMO_WAIT_B()");
    EXPECT_GT(frames, 6);
    EXPECT_LT(frames, mapviewtest::kScriptFrameLimit);
    EXPECT_TRUE(ExecutorIdle());
    // A later wait neither starts the ended demo again nor keeps the next start from beginning at once.
    EXPECT_EQ(Run("SC_SDEMO_WAIT_B()"), 1);
    EXPECT_TRUE(ExecutorIdle());
    EXPECT_EQ(Run("SC_SDEMO_START_N(1)"), 0);
    EXPECT_FALSE(ExecutorIdle());
}

TEST_F(MessageCommandsTest, StoryDemoStartsAndWaits) {
    struct Case {
        const char* line;
        bool waits;
    };
    for (const Case c : {Case{"SC_SDEMO_B(1)", true}, Case{"SC_SDEMO_B(1, 2)", false},
                         Case{"SC_SDEMO_START_N(1)", false}}) {
        SCOPED_TRACE(c.line);
        const int frames = Run(c.line);
        EXPECT_EQ(frames > 6, c.waits);
        EXPECT_EQ(frames == 0, !c.waits);
        EXPECT_NE(GetMessageCommandView().flags & kMessageStoryDemo, 0);
        EXPECT_EQ(ExecutorIdle(), c.waits);
        Run("SC_SDEMO_WAIT_B()");
    }
}

TEST_F(MessageCommandsTest, TheBackgroundWaitCountsThreeFramesAfterTheBackgroundIsDrawn) {
    EXPECT_EQ(Run("SC_SDEMO_BG_DRAW_B()"), 1) << "no demo runs: the next frame";

    // Drawn before the wait: three busy frames after the first poll.
    EXPECT_EQ(Run("SC_SDEMO_START_N(1)"), 0);
    EXPECT_EQ(GetMessageCommandView().backgroundCountdown, kBackgroundCountdownStart);
    SignalStoryDemoBackground();
    EXPECT_EQ(Run("SC_SDEMO_BG_DRAW_B()"), 4);
    EXPECT_FALSE(ExecutorIdle()) << "the demo goes on";
    Run("SC_SDEMO_WAIT_B()");

    EXPECT_EQ(Run("SC_SDEMO_START_N(1)"), 0);
    EXPECT_EQ(GetMessageCommandView().backgroundDrawn, 0);
    const int frames = Run("SC_SDEMO_BG_DRAW_B()");
    EXPECT_GT(frames, 3) << "without a background it waits for the demo's end";
    EXPECT_TRUE(ExecutorIdle());
}

TEST_F(MessageCommandsTest, TheMessageBoxEndsTheSkipAndHoldsUntilItCloses) {
    StartEventSkip();
    testsupport::ArmSaveBoxConfirm(3);
    EXPECT_EQ(Run("SC_MSG_DIALOG_B(\"a line\")"), 4);
    EXPECT_FALSE(IsEventSkipping());
    EXPECT_STREQ(GetSaveMessageBox().lines[0].data(), "a line");
    EXPECT_EQ(GetSaveMessageBox().kind, kSaveBoxOneChoice);
    EXPECT_EQ(GetSaveMessageBox().open, 0);
}


// The intermission's demo of package "500": begun under the skip, it ends the skip and runs with flags 1 whatever
// the current scenario; at its end the screen fade stops.
TEST_F(MessageCommandsTest, APackage500DemoEndsTheSkipAndRunsInItsOwnPackage) {
    OpenDemoPackage500();
    StartEventSkip();
    StartScreenFade({0, 0, 0, 1}, {0, 0, 0, 1}, 10, 0.0f, 1);
    ASSERT_TRUE(BeginPackage500Demo(1));
    EXPECT_FALSE(IsEventSkipping());
    const MessageCommandView view = GetMessageCommandView();
    EXPECT_STREQ(view.scenarioId, "500");
    EXPECT_EQ(view.kind, 2);
    EXPECT_EQ(view.scene, 1);
    EXPECT_EQ(view.flags, kMessageStoryDemo);
    EXPECT_EQ(view.backgroundCountdown, kBackgroundCountdownStart);
    int frames = 0;
    for (; frames < 200 && StepPackage500Demo(); ++frames) EndMessageFrame();
    EXPECT_GT(frames, 5) << "the demo's countdown of 6";
    EXPECT_LT(frames, 200);
    EXPECT_TRUE(ExecutorIdle());
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff);
}

// A frame of the message world that also runs the sound manager's commands and mixes the frame's sound.
void SoundFrame() {
    EndMessageFrame();
    PumpFileLoadOnce();
    testsupport::PullAudio(800);
}

// The interruption presentation plays a hint of package "700": it marks the hint seen, queues the hint's BGM and
// waits for the sound manager to take it, runs the hint's scene (its id) as a map dialogue with flags 1, then ends
// the skip, the cursor, the override and both fades, and stops the BGM.
TEST_F(MessageCommandsTest, TheInterruptionPlaysAHintSceneWithItsBgm) {
    HintRecord hint{"a hint", 4, 3, {{-1, 0}, {-1, 0}}, {}};
    ASSERT_TRUE(SetHintRecord(131, hint));
    testsupport::WriteBgmSoundData(folder_.Path(), 8);
    testsupport::StartSoundWithoutDevice();
    ResetBgmSettings();  // every BGM plays as itself
    MapCameraCtrl& camera = maptest::MakeMapCamera();
    camera.cursorShown = 1;
    GameFlagSet(kOverrideFlag);
    StartEventSkip();
    StartScriptFade(0, 255, 30, true);

    PrepareInterruptionEvent(131);
    EXPECT_TRUE(StepInterruptionEvent());
    EXPECT_EQ(TestProgressBit160(131), 1);
    EXPECT_EQ(TestProgressBit160(130), 0);
    EXPECT_TRUE(StepInterruptionEvent());
    const std::vector<testsupport::QueuedBgmPlay> plays = testsupport::QueuedBgmPlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].cue, 3);
    EXPECT_EQ(plays[0].startMs, 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(StepInterruptionEvent()) << "the BGM is still queued";
    EXPECT_EQ(GetMessageCommandView().scenarioId, nullptr) << "no scene before the sound manager is ready";
    int waited = 0;
    for (; waited < 100 && GetMessageCommandView().scenarioId == nullptr; ++waited) {
        SoundFrame();
        EXPECT_TRUE(StepInterruptionEvent());
    }
    EXPECT_LT(waited, 100);
    EXPECT_TRUE(GetSoundManager().IsBgmPlaying() != 0 || GetSoundManager().IsBgmStopped() == 0);
    const MessageCommandView view = GetMessageCommandView();
    EXPECT_STREQ(view.scenarioId, "700");
    EXPECT_EQ(view.kind, 1);
    EXPECT_EQ(view.scene, 4);
    EXPECT_EQ(view.flags, kMessageStoryDemo);
    EXPECT_TRUE(IsEventSkipping()) << "the skip lasts until the scene has ended";
    int frames = 0;
    for (; frames < 200 && GetMessageCommandView().package700Step <= 4 && StepInterruptionEvent(); ++frames) {
        SoundFrame();
    }
    EXPECT_GT(frames, 4) << "the scene's countdown of 5";
    EXPECT_LT(frames, 200);
    EXPECT_TRUE(ExecutorIdle());
    EXPECT_FALSE(IsEventSkipping());
    EXPECT_FALSE(IsScriptFadeRunning());
    EXPECT_EQ(camera.cursorShown, 0);
    EXPECT_EQ(GameFlagGet(kOverrideFlag), 0);
    EXPECT_TRUE(StepInterruptionEvent()) << "the BGM stop is posted";
    EXPECT_EQ(GetSoundManager().CountPendingCommands(kSoundStopBgm), 1);
    for (frames = 0; frames < 600 && StepInterruptionEvent(); ++frames) SoundFrame();
    EXPECT_GT(frames, 1) << "waits for the fade-out";
    EXPECT_LT(frames, 600) << "ends once the BGM has stopped";
    EXPECT_NE(GetSoundManager().IsBgmStopped(), 0);
    EXPECT_FALSE(StepInterruptionEvent()) << "it stays ended";
}

// Without a hint of that number (for -1: no hint has a weight to draw by) the presentation ends at once and marks
// nothing seen.
TEST_F(MessageCommandsTest, TheInterruptionWithoutAHintEndsAtOnce) {
    for (const int32_t entry : {-1, 132, 160}) {
        SCOPED_TRACE(entry);
        PrepareInterruptionEvent(entry);
        EXPECT_FALSE(StepInterruptionEvent());
        EXPECT_TRUE(ExecutorIdle());
    }
    for (int n = 0; n < 160; ++n) ASSERT_EQ(TestProgressBit160(n), 0) << n;
    EXPECT_EQ(GetHintRecord(-1), nullptr);
    EXPECT_EQ(GetHintRecord(132), nullptr);
    EXPECT_STREQ(GetHintRecord(0)->title, kHintTitlePlaceholder);
}

// Entry -1 plays the hint that the weighted draw picks: here the only hint with a weight.
TEST_F(MessageCommandsTest, TheInterruptionOfAnyHintPlaysTheDrawnOne) {
    HintRecord hint{"a hint", 4, 3, {{-1, 0}, {-1, 0}}, {}};
    hint.weights[0] = 2;
    ASSERT_TRUE(SetHintRecord(12, hint));
    PrepareInterruptionEvent(-1);
    EXPECT_EQ(GetMessageCommandView().package700Hint, 12);
    EXPECT_TRUE(StepInterruptionEvent());
    EXPECT_EQ(TestProgressBit160(12), 1);
}

// Dialogue 999 opens with a line that the direct speaker's record rewrites.
constexpr const char* kDirectDialogues = R"(local data = {}
data[999] = {{0, 1, 0, "PL_FIRST", "a placeholder line", 0}, {63, 2}, {126}}
function GetScenarioDataFromLuaFile() return data end)";

// The direct speaker's dialogues over a world with the demo's pilots and their message records; "Ok" is pressed
// every fourth frame to read the line on.
class DirectDialogueTest : public testing::Test {
protected:
    void SetUp() override {
        ClearMessageWorld();
        // The scenes run with the map view hidden: one an earlier case left shown kept them from ending.
        HideMapView();
        ASSERT_TRUE(testsupport::WriteStageArchive(world_.DataPath(),
                                                   {testsupport::StageOf("scn", {{"dlgev", kDirectDialogues}})}));
        const std::filesystem::path utility = world_.DataPath() + "/CommonData/MtData/lua_pool/Rask1_Utility.lua";
        std::filesystem::create_directories(utility.parent_path());
        std::filesystem::copy_file(std::string(std::getenv("DUN_TEST_SOURCE_DIR")) +
                                       "/content/demo/lua_pool/Rask1_Utility.lua",
                                   utility, std::filesystem::copy_options::overwrite_existing);
        testsupport::SetCurrentStage("scn");
        ASSERT_TRUE(CreateScriptEngines());
        ASSERT_TRUE(script_.Open());
    }
    void TearDown() override {
        testsupport::PressActions(0);
        ClearMessageWorld();
    }
    static void ReadOnFrame() {
        static int frame = 0;
        EndMessageFrame();
        testsupport::PressActions(++frame % 4 == 0 ? testsupport::ActionBit(kActionOk) : 0);
    }
    static bool ExecutorIdle() { return rask::mt::ScenarioExecutor::Instance()->GetScriptName() == nullptr; }

    testsupport::World world_;
    mapviewtest::ScriptRunner script_{ReadOnFrame};
};

TEST_F(DirectDialogueTest, ThePilotsRecordSpeaksTheFirstLineAndTheEndHidesTheCursor) {
    MapCameraCtrl& camera = maptest::MakeMapCamera();
    camera.cursorShown = 1;
    const int frames = script_.Run("SC_MESS_DIRECT_B(999, \"PL_FIXED\", 2)");
    EXPECT_GT(frames, 2);
    EXPECT_LT(frames, mapviewtest::kScriptFrameLimit);
    EXPECT_TRUE(ExecutorIdle());
    EXPECT_EQ(camera.cursorShown, 0) << "hidden although flags bit 1 asks to keep it";
    const vela::mt::ScriptCommandRecord* line = FindFirstDlgEvMessage(999);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line->text, "Mira Holt\nNo... not here! I'm not done yet!");
    EXPECT_EQ(vela::mt::CommandValueInt(*line, 2), 7) << "the record's value is the face";
    EXPECT_STREQ(vela::mt::CommandValueText(*line, 4), "PL_FIXED");
    EXPECT_EQ(line->value6, -123) << "left out of the recent lines";
    maptest::ReleaseCameraObjects();
}

TEST_F(DirectDialogueTest, WithoutARecordOrUnderTheSkipNothingStarts) {
    for (const char* line : {"SC_MESS_DIRECT_B(999, \"PL_FIRST\")", "SC_MESS_DIRECT_B(999, 5)",
                             "SC_DEADMESS_B(\"PL_FIRST\")", "SC_DEADMESS_B(\"no such pilot\")"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(script_.Run(line), 0);
        EXPECT_TRUE(ExecutorIdle());
    }
    StartEventSkip();
    EXPECT_EQ(script_.Run("SC_DEADMESS_B(\"PL_FIXED\")"), 0);
    EXPECT_TRUE(ExecutorIdle());
    ClearEventSkip();
    const int frames = script_.Run("SC_DEADMESS_B(\"PL_FIXED\")");
    EXPECT_GT(frames, 2) << "scene 999 with the pilot's line";
    EXPECT_LT(frames, mapviewtest::kScriptFrameLimit);
    const vela::mt::ScriptCommandRecord* first = FindFirstDlgEvMessage(999);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->text, "Mira Holt\nNo... not here! I'm not done yet!");
}

// The presence fix-up over rosters of units: each of the two pilots sets one dialogue flag and clears the other
// when some unit of the game has it, the reverse when none has; scenario "087a" sets flag 12 and clears 13 when
// neither of its two pilots is on the map.
constexpr int32_t kRowOnePilot = static_cast<int32_t>(0x99D00317u);
constexpr int32_t kRowTwoPilot = static_cast<int32_t>(0x88E0030Au);
constexpr int32_t kOtherScenarioPilot = static_cast<int32_t>(0x99D00116u);

std::vector<int> PresenceFlags() {
    std::vector<int> flags;
    for (int n = 10; n <= 13; ++n) flags.push_back(GameFlagGet(n));
    return flags;
}

TEST(PresenceFlagsTest, FlagsFollowThePilotsOfTheGamesUnits) {
    struct Case {
        const char* scenario;
        std::vector<int32_t> pilots;  // at most two
        std::vector<int> flags10To13;
    };
    const Case cases[] = {
        {"scn", {}, {1, 0, 1, 0}},
        {"scn", {kRowOnePilot}, {1, 0, 0, 1}},
        {"scn", {kRowTwoPilot}, {0, 1, 1, 0}},
        {"scn", {kRowOnePilot, kRowTwoPilot}, {0, 1, 0, 1}},
        // In "087a", with neither of its two pilots on the map (these units are in the game, not on the map),
        // flag 12 is set and 13 cleared whatever the first row said.
        {"087a", {kRowOnePilot}, {1, 0, 1, 0}},
        {"087a", {kRowOnePilot, kRowTwoPilot}, {0, 1, 1, 0}},
        {"087a", {kOtherScenarioPilot}, {1, 0, 1, 0}},
    };
    // Two units of the demo's robot, each with its own copy of the demo pilot's definition, whose id each case sets.
    std::array<PilotDefinition, 2> definitions{};  // outlives the world's units
    testsupport::World world;
    for (size_t i = 0; i < definitions.size(); ++i) {
        vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoRaiderRobotId, contentkit::kDemoRaiderPilotId);
        ASSERT_NE(unit, nullptr);
        ASSERT_NE(world.PutInSquad(unit, 5, static_cast<int32_t>(i) + 1), nullptr);
        definitions[i] = *unit->pilot->definition;
        unit->pilot->definition = &definitions[i];
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        SCOPED_TRACE(c.pilots.size());
        for (size_t i = 0; i < definitions.size(); ++i) {
            definitions[i].pilotId = i < c.pilots.size() ? c.pilots[i] : contentkit::kDemoRaiderPilotId;
        }
        for (int n = 10; n <= 13; ++n) {
            if (c.flags10To13[static_cast<size_t>(n - 10)] == 0) {
                GameFlagSet(n);  // each flag starts wrong
            } else {
                GameFlagClear(n);
            }
        }
        testsupport::SetCurrentStage(c.scenario);
        ApplyPresenceFlags();
        EXPECT_EQ(PresenceFlags(), c.flags10To13);
    }
    std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
}

}  // namespace
