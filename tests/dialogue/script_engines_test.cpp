// The message layer's facade over a stage package's scenes: the checked starts, what each scene kind does to
// auto-advance, the per-frame step, the ends, the subscriptions and the layer's teardown.
#include "data/providers/script_engines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/progress/game_progress.h"
#include "contentkit/archive_writer.h"
#include "contentkit/demo.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/scenario_content.h"
#include "data/master/data_from_file.h"
#include "data/scenario/keyword_data.h"
#include "data/scenario/keyword_data_builder.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/scenario/scenario_executor.h"
#include "data/scenario/sdemo_window_position.h"
#include "dialogue/backlog/recent_lines.h"
#include "data/providers/broadcaster.h"
#include "dialogue/engine/event_func.h"
#include "dialogue/engine/pseudo_timer.h"
#include "dialogue/engine/script_engine.h"
#include "dialogue/keywords/message_keyword_exec.h"
#include "dialogue/message_adapters.h"
#include "dialogue/name_replace.h"
#include "dialogue/sound/message_sound.h"
#include "dialogue/state/auto_run.h"
#include "dialogue/state/global_stuff.h"
#include "dialogue/state/run_state.h"
#include "dialogue/state/save_auto_run.h"
#include "dialogue/windows/talk_window_skin.h"
#include "encyclopedia/links/encyclopedic_executors.h"
#include "app/files/stage_package.h"
#include "support/data_folder.h"
#include "support/master_data_fixture.h"
#include "support/stage_archive_fixture.h"

namespace {

// Map dialogue 0 counts down 5 and story demo 1 counts down 6 on their first records; markers pass at once. Map
// dialogue 1 has an unnamed line before its first named one.
constexpr const char* kDialogues = R"(local data = {}
data[0] = {{63, 5}, {18}, {126}}
data[1] = {{18}, {63, 1}, {5, 0, 0, 0, "unnamed"}, {3, 1, 0, "PL_X", "named"}, {126}}
function GetScenarioDataFromLuaFile() return data end)";
// The demo list has no explicit index, and Lua numbers such entries from 1, so the only demo is
// script 1. The map dialogues set data[0] themselves and start at 0.
constexpr const char* kDemos = R"(local data = { {{63, 6}, {18}, {126}} }
function GetScenarioDataFromLuaFile() return data end)";


// Fixture for scenes read from a real stage package. One archive, "scn", holds both the map
// dialogue chunk and the story demo chunk, and the scene kind of the request picks between them.
// Almost everything under test lives in process-wide singletons, so the state is cleared before
// and after each test. The folder is a member and outlives TearDown, so the packages are dropped
// before their files disappear.
class MessageFacadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::WriteStageArchive(
            folder_.Path(), {testsupport::StageOf("scn", {{"dlgev", kDialogues}, {"sdemo", kDemos}})}));
        ASSERT_TRUE(testsupport::WriteSceneLuaUtility(folder_));
        Clear();
    }
    void TearDown() override { Clear(); }
    // What the tests rely on: no scene, no message layer and nobody subscribed to the broadcaster (other scenes'
    // tests leave their handlers there), a fresh game, the talk frame's marks clear.
    static void Clear() {
        rask::mt::DestroyScenarioExecutor();
        ShutDownMessageLayer();
        rask::mt::BroadCaster::Release();
        vela::mt::DataSetupByLuaCsFile::DestroyInstance();
        DestroyStagePackages();
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
        MtA::ClearTalkFrameMarkA();
        MtA::ClearTalkFrameMarkB();
        // Unsubscribing the message events leaves the gate open, so it is closed only after the
        // layer has been shut down.
        CloseSoundGate();
        ControlEncyclopedicExe::DestroyInstance();
        PilotEncyclopedicExe::DestroyInstance();
    }
    // The executor's request of a scene up to its loaded chunk, where it would start the script.
    static void LoadScenes(int32_t kind) {
        // Kind 1 is a map dialogue and 2 a story demo. The first Step asks for the package, the
        // pump finishes the load, and the second Step takes the chunk. A third Step would start
        // the script, so the helper stops here and creates the engines itself, leaving the start
        // to the test.
        rask::mt::ScenarioExecutor* executor = rask::mt::ScenarioExecutor::Instance();
        ASSERT_TRUE(executor->Step({"scn", 0, kind, 0}));
        ASSERT_TRUE(testsupport::PumpStagePackages());
        ASSERT_TRUE(executor->Step({"scn", 0, kind, 0}));
        ASSERT_TRUE(CreateScriptEngines());
    }
    // Auto-advance switched on at speed level 2.
    static MtA::AutoRun* AutoAdvanceAtLevel2() {
        MtA::AutoRun* autoRun = MtA::AutoRun::Instance();
        autoRun->Start(0);
        autoRun->SpeedUp();
        autoRun->SpeedUp();
        return autoRun;
    }

    testsupport::DataFolder folder_;
};

// Map dialogues accept script 0 but story demos begin at 1, so the pair 0, 0 is refused only for
// the demo. No scene is loaded, and a refusal must leave the auto-advance object, its level and
// the subscriptions as they were. Event 7 serves as the probe: it sets mark B only while the
// layer's handlers are subscribed.
TEST_F(MessageFacadeTest, CheckedStartsRefuseWithoutTouchingAnything) {
    MtA::AutoRun* autoRun = AutoAdvanceAtLevel2();
    EXPECT_FALSE(StartSDemoScriptChecked(0, 0));
    EXPECT_FALSE(StartSDemoScriptChecked(-1, 1));
    EXPECT_FALSE(StartDlgEvScriptChecked(-1, 0));
    EXPECT_FALSE(StartDlgEvScriptChecked(0, -1));
    EXPECT_EQ(GetActiveScriptEngine(), nullptr);
    EXPECT_EQ(MtA::AutoRun::Instance(), autoRun);
    EXPECT_EQ(autoRun->GetSpeedLevel(), 2);
    rask::mt::BroadCaster::Instance()->Broadcast(7);
    EXPECT_FALSE(MtA::GetTalkFrameMarkB()) << "nothing subscribed";
}

TEST_F(MessageFacadeTest, AMapDialogueStartsScriptZeroAndKeepsAutoAdvance) {
    LoadScenes(1);
    // Auto-advance is switched on before the start, so a start that reset or replaced it would
    // show. The pointer comparison below catches a new object, the level a reset one.
    MtA::AutoRun* autoRun = AutoAdvanceAtLevel2();
    ASSERT_TRUE(StartDlgEvScriptChecked(0, 0));
    ASSERT_NE(GetActiveScriptEngine(), nullptr);
    EXPECT_EQ(GetActiveScriptEngine(), GetDlgEvScriptEngine());
    EXPECT_EQ(GetActiveScriptEngine()->Countdown(), 5) << "the first record ran";
    EXPECT_EQ(MtA::AutoRun::Instance(), autoRun);
    EXPECT_EQ(autoRun->GetSpeedLevel(), 2);
    EXPECT_EQ(MtA::GlobalStuff::Instance()->GetMode(), MtA::kPersonModeMapEv);
    EXPECT_EQ(MtA::KeywordExec::Instance()->State().flags & MtA::KeywordExec::kStoryDemo, 0u);
    rask::mt::BroadCaster::Instance()->Broadcast(7);
    EXPECT_TRUE(MtA::GetTalkFrameMarkB()) << "the layer's handlers are subscribed";
}

TEST_F(MessageFacadeTest, AStoryDemoStartsWithFreshAutoAdvance) {
    LoadScenes(2);
    AutoAdvanceAtLevel2();
    // A saved setting and a recent line are planted along with the running auto-advance, so each
    // of the three has something to lose when the demo starts. A map dialogue start keeps
    // auto-advance; a demo start begins from nothing.
    MtA::SaveAutoRun::Instance()->Store(MtA::AutoRun::Instance());
    EvSrcRecord earlierLine{};
    earlierLine.text = "an earlier map line";
    ASSERT_TRUE(vela::mt::GetRecentLines().Append(earlierLine));
    ASSERT_TRUE(StartSDemoScriptChecked(0, 1));
    EXPECT_EQ(GetActiveScriptEngine(), GetSDemoScriptEngine());
    EXPECT_EQ(GetActiveScriptEngine()->Countdown(), 6);
    EXPECT_FALSE(MtA::AutoRun::Instance()->IsActive());
    EXPECT_FALSE(MtA::SaveAutoRun::Instance()->IsSaved());
    EXPECT_EQ(MtA::GlobalStuff::Instance()->GetMode(), MtA::kPersonModeSDemo);
    EXPECT_NE(MtA::KeywordExec::Instance()->State().flags & MtA::KeywordExec::kStoryDemo, 0u);
    EXPECT_EQ(vela::mt::GetRecentLines().LastIndex(), -1) << "the recent lines are emptied";
}

TEST_F(MessageFacadeTest, AStartWithoutItsScriptFails) {
    LoadScenes(1);
    // The chunk holds scripts 0 and 1 only. Number 3 passes the check for negative numbers and
    // fails later, when the script is looked up, so unlike a refused start this one can leave
    // state behind.
    EXPECT_FALSE(StartDlgEvScriptChecked(0, 3));
    // The end and the teardown undo what the failed start left.
    EXPECT_TRUE(EndDlgEvScript());
    EXPECT_TRUE(DestroyMessageLayer());
    EXPECT_EQ(GetActiveScriptEngine(), nullptr);
}

TEST_F(MessageFacadeTest, EachStepClearsTheDemoMarksAndRunsTheSceneToItsEnd) {
    LoadScenes(1);
    ASSERT_TRUE(StartDlgEvScriptChecked(0, 0));
    // The timer belongs to the message layer: Instance() gives null once the layer is destroyed,
    // so it may be fetched only after a start or after CreateScriptEngines.
    CPseudoTimer& timer = *CPseudoTimer::Instance();
    EXPECT_EQ(timer.Count(), 10);
    // Two ticks are needed, so the slot is still running after the first step and has elapsed by
    // the end. This shows that each step ticks the timer, whatever the script is doing.
    const int32_t slot = timer.Allocate(2);
    ASSERT_TRUE(timer.Start(slot));

    // Both marks are set by hand just before the step, so finding them clear afterwards proves
    // that the step itself removes them. They hold for one frame only.
    rask::mt::SDemoWindowPositionInfo::Instance()->MarkDrawing();
    MtA::SetSDemoFrameDrawn();
    EXPECT_FALSE(StepDlgEvScript(nullptr)) << "the countdown of 5";
    EXPECT_FALSE(rask::mt::SDemoWindowPositionInfo::Instance()->IsDrawingMarked());
    EXPECT_FALSE(MtA::IsSDemoFrameDrawn());
    EXPECT_EQ(GetActiveScriptEngine()->LastSeen(), CEvSrcDataManager::Instance()->Current());
    EXPECT_EQ(timer.State(slot), CPseudoTimer::kRunning);
    // The countdown of 5 uses up the first step and these four. The sixth step runs past the
    // marker 18 to the end record and is the first to return true, which tells the caller that the
    // scene is over.
    for (int frame = 2; frame <= 5; ++frame) EXPECT_FALSE(StepDlgEvScript(nullptr)) << frame;
    EXPECT_TRUE(StepDlgEvScript(nullptr)) << "the countdown passed on its fifth frame; 18 passes: the end record";
    EXPECT_EQ(timer.State(slot), CPseudoTimer::kElapsed) << "ticked once a step";
}

TEST_F(MessageFacadeTest, WithoutAnActiveEngineTheStepOnlyTicksTheTimer) {
    ASSERT_TRUE(CreateScriptEngines());
    CPseudoTimer& timer = *CPseudoTimer::Instance();
    // One tick is enough for this slot, so a single step must elapse it. The step still returns
    // false: without an engine there is no scene that could have ended.
    const int32_t slot = timer.Allocate(1);
    ASSERT_TRUE(timer.Start(slot));
    EXPECT_FALSE(StepScriptEngine(nullptr));
    EXPECT_EQ(timer.State(slot), CPseudoTimer::kElapsed);
}

TEST_F(MessageFacadeTest, HoldAndReleaseReachOnlyTheStoryDemoEngine) {
    for (int32_t kind : {1, 2}) {
        SCOPED_TRACE(kind);
        // Both kinds run in one test, so the state is cleared between them; otherwise the second
        // load would meet the executor and the layer of the first.
        Clear();
        LoadScenes(kind);
        ASSERT_TRUE(kind == 1 ? StartDlgEvScriptChecked(0, 0) : StartSDemoScriptChecked(0, 1));
        CScriptEngine& engine = *GetActiveScriptEngine();
        rask::mt::BroadCaster::Instance()->Broadcast(14);
        // Event 14 sets the await flag and event 15 clears it, but only on the story demo engine.
        // For a map dialogue the flag has to stay clear through both events.
        EXPECT_EQ((engine.Flags() & engine_flags::kAwait) != 0, kind == 2);
        rask::mt::BroadCaster::Instance()->Broadcast(15);
        EXPECT_EQ(engine.Flags() & engine_flags::kAwait, 0u);
    }
}

TEST_F(MessageFacadeTest, AMapDialogueEndedInAutoModeKeepsItsSettingAndADemoEndDropsIt) {
    LoadScenes(1);
    ASSERT_TRUE(StartDlgEvScriptChecked(0, 0));
    AutoAdvanceAtLevel2();
    MtA::RunState::Instance()->Push(MtA::kRunAuto);
    // The backlog is pushed over the auto entry, so auto is no longer on top when the dialogue
    // ends. The end must still recognise auto mode and save level 2.
    MtA::RunState::Instance()->Push(MtA::kRunBackLog);
    EXPECT_TRUE(EndDlgEvScript());
    EXPECT_TRUE(MtA::AutoRun::Instance()->IsRequested());
    EXPECT_TRUE(MtA::SaveAutoRun::Instance()->IsSaved());
    EXPECT_EQ(MtA::SaveAutoRun::Instance()->SpeedLevel(), 2);
    // LastIndex is the index of the newest line: 0 means this one line is stored and -1 means the
    // store is empty.
    EvSrcRecord mapLine{};
    mapLine.text = "a map line";
    ASSERT_TRUE(vela::mt::GetRecentLines().Append(mapLine));
    EXPECT_TRUE(DestroyMessageLayer());
    EXPECT_TRUE(MtA::SaveAutoRun::Instance()->IsSaved()) << "survives the teardown";
    EXPECT_EQ(vela::mt::GetRecentLines().LastIndex(), 0) << "the recent lines survive it too";

    // The demo end is called with the layer already gone and no demo started. It must still work,
    // because dropping the saved setting and the recent lines does not depend on an engine.
    EXPECT_TRUE(EndSDemoScript());
    EXPECT_FALSE(MtA::SaveAutoRun::Instance()->IsSaved());
    EXPECT_FALSE(MtA::AutoRun::Instance()->IsRequested());
    EXPECT_EQ(vela::mt::GetRecentLines().LastIndex(), -1) << "the store was deleted; a new one is empty";
}

TEST_F(MessageFacadeTest, UnsubscribingOpensTheSoundGateBeforeTheHandlersGo) {
    SubscribeMessageEvents();
    CloseSoundGate();
    UnsubscribeMessageEvents();
    EXPECT_TRUE(IsSoundGateOpen());
    // The gate was left open by the unsubscribing, so it is closed again first. Only then does a
    // gate that stays closed after event 9 show that the handler is gone.
    CloseSoundGate();
    rask::mt::BroadCaster::Instance()->Broadcast(9);
    EXPECT_FALSE(IsSoundGateOpen()) << "no longer subscribed";
}

// Most events come in pairs that set and undo one state: 1 and 2 link handling, 3 and 4 its input,
// 5 and 6 mark A, 7 and 8 mark B, 9 and 10 the sound gate. Each handler is checked through the
// state it changes. Events 14 and 15 need a running engine and have their own test.
TEST_F(MessageFacadeTest, EachSubscribedEventReachesItsHandler) {
    SubscribeMessageEvents();
    SubscribeMessageEvents();  // a second subscription is refused, so every handler runs once
    rask::mt::BroadCaster* broadcaster = rask::mt::BroadCaster::Instance();
    ControlEncyclopedicExe& control = *ControlEncyclopedicExe::Instance();
    PilotEncyclopedicExe& pilot = *PilotEncyclopedicExe::Instance();
    rask::mt::SDemoWindowPositionInfo& position = *rask::mt::SDemoWindowPositionInfo::Instance();
    // Event 16 flips this flag instead of setting it, so the test compares with the value found at
    // the start. A handler registered twice would flip it back and fail the check.
    const bool positionFlag = position.GetPositionFlag();

    broadcaster->Broadcast(1);
    broadcaster->Broadcast(3);
    EXPECT_EQ(control.enabled, 1);
    EXPECT_EQ(control.inputOpen, 1);
    broadcaster->Broadcast(2);
    broadcaster->Broadcast(4);
    EXPECT_EQ(control.enabled, 0);
    EXPECT_EQ(control.inputOpen, 0);
    broadcaster->Broadcast(5);
    EXPECT_FALSE(MtA::GetTalkFrameMarkA()) << "link handling off";
    // Event 5 sets mark A only while link handling is enabled, so event 1 has to come first. Event
    // 7 has no such condition here.
    broadcaster->Broadcast(1);
    broadcaster->Broadcast(5);
    broadcaster->Broadcast(7);
    EXPECT_TRUE(MtA::GetTalkFrameMarkA());
    EXPECT_TRUE(MtA::GetTalkFrameMarkB());
    broadcaster->Broadcast(6);
    broadcaster->Broadcast(8);
    EXPECT_FALSE(MtA::GetTalkFrameMarkA());
    EXPECT_FALSE(MtA::GetTalkFrameMarkB());
    broadcaster->Broadcast(9);
    EXPECT_TRUE(IsSoundGateOpen());
    broadcaster->Broadcast(10);
    EXPECT_FALSE(IsSoundGateOpen());
    broadcaster->Broadcast(11);
    EXPECT_EQ(control.pageEnded, 1);
    EXPECT_EQ(pilot.closeRequested, 1);
    broadcaster->Broadcast(12);
    EXPECT_EQ(pilot.GetStateByte3(), 0) << "no linked names: wraps to 0";
    broadcaster->Broadcast(13);
    // Two events in a row still end at -1 and not at -2: with no names the count is 0, so the wrap
    // target is 0 - 1 = -1 and the value does not run on downwards.
    broadcaster->Broadcast(13);
    EXPECT_EQ(pilot.GetStateByte3(), -1) << "wraps to the count minus 1";
    broadcaster->Broadcast(16);
    EXPECT_NE(position.GetPositionFlag(), positionFlag);
    // The flag is flipped back so that later tests find it as this one did.
    rask::mt::SDemoWindowPositionInfo::Toggle();
    broadcaster->Broadcast(17);
    EXPECT_TRUE(MtA::IsSDemoFrameDrawn());
    UnsubscribeMessageEvents();
    // The fixture's Clear makes no call for this mark, so the test removes it itself.
    MtA::ClearSDemoFrameDrawn();
}

TEST_F(MessageFacadeTest, DestroyingTheLayerTwiceIsHarmlessAndANewSceneRebuildsIt) {
    LoadScenes(1);
    ASSERT_TRUE(StartDlgEvScriptChecked(0, 0));
    EXPECT_TRUE(DestroyMessageLayer());
    // The second call finds nothing left to destroy and must report success all the same, so
    // callers need not track whether the layer exists.
    EXPECT_TRUE(DestroyMessageLayer());
    EXPECT_EQ(GetDlgEvScriptEngine(), nullptr);
    EXPECT_EQ(GetSDemoScriptEngine(), nullptr);
    EXPECT_EQ(GetActiveScriptEngine(), nullptr);
    EXPECT_EQ(CPseudoTimer::Instance(), nullptr);
    // The null results below also show that these accessors only report an object and do not
    // create it; one that created on demand could never be null here.
    EXPECT_EQ(ExistingEventFuncDlgEv(), nullptr);
    EXPECT_EQ(ExistingEventFuncSDemo(), nullptr);
    EXPECT_EQ(MtA::ExistingSDemoBGDrawer(), nullptr);
    EXPECT_EQ(CNameReplace::Instance(), nullptr);

    // Destroying the layer leaves the executor and its loaded chunk alone, so new engines are
    // enough and no package is loaded again. The countdown of 5 shows that the script begins at
    // its first record, not where the old engine stood.
    ASSERT_TRUE(CreateScriptEngines());
    ASSERT_TRUE(StartDlgEvScriptChecked(0, 0));
    EXPECT_EQ(GetActiveScriptEngine()->Countdown(), 5);
}

TEST_F(MessageFacadeTest, RecordLookUpsFindTheFirstNamedLineAndTheComingMessage) {
    rask::mt::ScenarioExecutor* executor = rask::mt::ScenarioExecutor::Instance();
    // The request now names script 1. The three steps ask for the package, take the loaded chunk
    // and start the script, and each repeats the same request.
    ASSERT_TRUE(executor->Step({"scn", 0, 1, 1}));
    ASSERT_TRUE(testsupport::PumpStagePackages());
    ASSERT_TRUE(executor->Step({"scn", 0, 1, 1}));
    ASSERT_TRUE(executor->Step({"scn", 0, 1, 1}));
    ASSERT_TRUE(executor->HasStarted());

    // Script 1 has an unnamed line before the named one, so the search has to skip a message that
    // has no speaker name.
    const EvSrcRecord* first = FindFirstDlgEvMessage(1);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->text, "named");
    EXPECT_EQ(FindFirstDlgEvMessage(0), nullptr) << "not in the published table";

    EXPECT_EQ(GetCurrentMessageRecord(), nullptr) << "the countdown comes next";
    // One frame is enough because the countdown is 1. The coming record is then the unnamed line,
    // which counts as a message here even though the search for the first named line passes over
    // it.
    ASSERT_TRUE(executor->Step({"scn", 0, 1, 1}));
    ASSERT_NE(GetCurrentMessageRecord(), nullptr);
    EXPECT_STREQ(GetCurrentMessageRecord()->text, "unnamed");
}

// A scene start loads the keyword definitions the message windows' keywords read, from the language's package; a
// package that holds no keyword file is named on standard error and the scene starts all the same. (A missing
// package ends the game through the file layer, which names the file.)
class SceneKeywordDefinitionsTest : public MessageFacadeTest {
protected:
    // The base set-up runs first because it clears the old state. The keyword packages then go
    // into the same folder as the stage archive, so one data folder serves both. The builder is
    // destroyed last, so no definitions from an earlier scene remain.
    void SetUp() override {
        MessageFacadeTest::SetUp();
        options_.outputDir = folder_.Path();
        std::string error;
        ASSERT_TRUE(contentkit::WriteDemoKeywordPackages(options_, error)) << error;
        testsupport::LoadMasterDataInMemory(contentkit::BuildDemoMasterData("EN"));
        GetSystemProgress().language = 0;  // the stage package's language, whose keyword folder is JPN
        vela::mt::KeywordDataBuilder::DestroyInstance();
    }
    // The keyword and master data are dropped before the base class clears the scene, the reverse
    // of the set-up. The system progress is put back to its defaults because the set-up changed
    // the language.
    void TearDown() override {
        vela::mt::KeywordDataBuilder::DestroyInstance();
        rask::mt::DataFromFile::Destroy();
        testsupport::ResetMasterData();
        GetSystemProgress() = SystemProgress{};
        MessageFacadeTest::TearDown();
    }
    // Null stands for two cases, no definitions loaded and an unknown id, so the tests can ask
    // before a load or after a failed one without a check of their own.
    static const char* KeywordName(int32_t id) {
        const vela::mt::KeywordData* data = vela::mt::KeywordDataBuilder::Instance()->GetKeywordData();
        const vela::mt::KeywordRecord* keyword = data != nullptr ? data->FindById(id) : nullptr;
        return keyword != nullptr ? keyword->texts[vela::mt::kKeywordName] : nullptr;
    }

    contentkit::DemoOptions options_;
};

TEST_F(SceneKeywordDefinitionsTest, AMapDialogueStartLoadsEveryKeywordOfTheLanguage) {
    EXPECT_EQ(KeywordName(0), nullptr) << "nothing loaded before the scene";
    LoadScenes(1);
    ASSERT_TRUE(StartDlgEvScriptChecked(0, 0));
    EXPECT_STREQ(KeywordName(0), "JPN keyword 0");
    // The last id is checked as well as the first, so a load that stopped early would show. Six
    // keywords have the ids 0 to 5.
    EXPECT_STREQ(KeywordName(contentkit::kDemoKeywordCount - 1), "JPN keyword 5");
    EXPECT_TRUE(vela::mt::KeywordDataBuilder::Instance()->GetKeywordData()->IsComplete());
}

TEST_F(SceneKeywordDefinitionsTest, APackageWithoutKeywordFileIsNamedAndTheSceneStillStarts) {
    contentkit::ArchiveWriter junk;
    // This replaces the package the set-up wrote. The entry keeps the expected name, but its 64
    // equal bytes are not keyword definitions, so the package is found and then refused for its
    // content.
    junk.Add("MtA_all_keyword_def.bin", std::vector<uint8_t>(64, 0x5A));
    std::string error;
    ASSERT_TRUE(contentkit::WriteDemoArchive(options_, "CommonData/MtData/JPN/MtA_all_keyword_def.cpk", junk, error))
        << error;
    // The file layer was in use before the package was replaced on disk, so it is restarted to
    // work from the new file.
    testsupport::DataFolder::RestartFileLayer();
    // The capture surrounds only LoadScenes, because the refusal is written while the scene loads,
    // before the script starts. The message names the path with backslashes although the archive
    // was written with forward slashes.
    testing::internal::CaptureStderr();
    LoadScenes(1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("CommonData\\MtData\\JPN\\MtA_all_keyword_def.cpk is refused"), std::string::npos) << said;
    EXPECT_TRUE(StartDlgEvScriptChecked(0, 0));
    EXPECT_EQ(KeywordName(0), nullptr);
}

TEST(MessageAdaptersTest, StatusImageRectanglesOfTheFourChannelKeys) {
    // Keys 1 to 4 are status images 6, 7, 8 and 5: the close-up layouts' positions, 512 x 512.
    struct Case {
        int32_t key;
        bool known;
        float x, y, size;
    };
    const Case cases[] = {{0, false, 0, 0, 0},        {1, true, 224, 120, 512}, {2, true, 704, 120, 512},
                          {3, true, 1184, 120, 512}, {4, true, 16, 392, 512},  {5, false, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The outputs start at -1, a value no case expects. For the unknown keys 0 and 5 this
        // proves that the function writes zeros to all four and does not leave them untouched.
        float x = -1, y = -1, width = -1, height = -1;
        EXPECT_EQ(GetStatusImageRect(c.key, x, y, width, height), c.known);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(width, c.size);
        EXPECT_EQ(height, c.size);
    }
}

}  // namespace
