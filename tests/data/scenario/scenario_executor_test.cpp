// The scenario executor over stage packages of a stage archive and the message layer's script engines, and the
// demo windows' shared flags.
#include "app/progress/game_progress.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/scenario/scenario_executor.h"
#include "data/scenario/sdemo_window_position.h"
#include "data/providers/broadcaster.h"
#include "data/providers/script_engines.h"
#include "app/files/stage_package.h"
#include "support/data_folder.h"
#include "support/stage_archive_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rask::mt::ScenarioExecutor;
using rask::mt::ScenarioRequest;

// Scenes that never wait: a countdown, markers (18) that pass at once, the end. Demo 3 and dialogue 1 take three
// engine steps after their start: two markers and the end.
constexpr const char* kDemoChunk = R"(local data = { {{126}}, {{126}}, {{63, 0}, {18}, {18}, {126}} }
function GetScenarioDataFromLuaFile() return data end)";
constexpr const char* kDialogueChunk = R"(local data = { {{63, 0}, {18}, {18}, {18}, {18}, {18}, {126}} }
function GetScenarioDataFromLuaFile() return data end)";

// What the message layer broadcasts around the engines: each engine step broadcasts event 9 (the sound gate) and
// then 15 ("9s"); the end of a scene broadcasts 9 once more as its subscriptions go.
std::string g_engineEvents;
void NoteEngineStep() { g_engineEvents += "s"; }
void NoteSoundGate() { g_engineEvents += "9"; }


class ScenarioExecutorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::WriteStageArchive(
            folder.Path(), {testsupport::StageOf("stg01", {{"sdemo", kDemoChunk}, {"dlgev", "-- none"}}),
                            testsupport::StageOf("stg02", {{"dlgev", kDialogueChunk}}),
                            testsupport::StageOf("s", {{"other", "-- data"}})}));
        ASSERT_TRUE(testsupport::WriteSceneLuaUtility(folder));
        rask::mt::BroadCaster::Instance()->Subscribe(15, NoteEngineStep);
        rask::mt::BroadCaster::Instance()->Subscribe(9, NoteSoundGate);
        Reset();
    }
    void TearDown() override {
        Reset();
        DestroyStagePackages();
        rask::mt::BroadCaster::Instance()->Unsubscribe(15, NoteEngineStep);
        rask::mt::BroadCaster::Instance()->Unsubscribe(9, NoteSoundGate);
    }
    // The packages' entries are loaded, so a chunk request is served at once.
    static void Reset() {
        rask::mt::DestroyScenarioExecutor();
        ShutDownMessageLayer();
        vela::mt::DataSetupByLuaCsFile::DestroyInstance();
        g_engineEvents.clear();
        DestroyStagePackages();
        for (const char* entry : {"stg01/sdemo", "stg01/dlgev", "stg02/dlgev", "s/other"}) {
            const std::string path(entry);
            const std::size_t slash = path.find('/');
            RequestStageEntry(path.substr(0, slash).c_str(), path.substr(slash + 1).c_str(), nullptr, nullptr);
        }
        ASSERT_TRUE(testsupport::PumpStagePackages());
    }
    // Steps with the request until Step answers false (at most 20 steps); the answers in order.
    static std::vector<bool> RunToEnd(ScenarioRequest request) {
        std::vector<bool> answers;
        while (answers.size() < 20) {
            answers.push_back(ScenarioExecutor::Instance()->Step(request));
            if (!answers.back()) break;
        }
        return answers;
    }
    static bool LayerTornDown() {
        return GetSDemoScriptEngine() == nullptr && GetDlgEvScriptEngine() == nullptr &&
               GetActiveScriptEngine() == nullptr;
    }

    testsupport::DataFolder folder;
};

TEST_F(ScenarioExecutorTest, StoryDemoRunsFromLoadToEnd) {
    ScenarioExecutor* executor = ScenarioExecutor::Instance();
    const ScenarioRequest request{"stg01", 0, 2, 3};
    std::vector<bool> started;
    std::vector<bool> answers;
    for (int i = 0; i < 20; ++i) {
        answers.push_back(executor->Step(request));
        started.push_back(executor->HasStarted());
        if (i == 0) {
            EXPECT_STREQ(executor->GetScriptName(), "stg01");
            EXPECT_EQ(executor->GetMode(), rask::mt::kScenarioModeDemo);
        }
        if (i == 2) {
            EXPECT_EQ(GetActiveScriptEngine(), GetSDemoScriptEngine()) << "the demo engine runs";
        }
        if (!answers.back()) break;
    }
    // Begin, ready, start, two running steps, the engine's end, the end state.
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true, true, true, false}));
    EXPECT_EQ(started, (std::vector<bool>{false, false, true, false, false, false, false}));
    EXPECT_EQ(g_engineEvents, "9s9s9s9");
    EXPECT_TRUE(LayerTornDown());
    EXPECT_EQ(GetStagePackageEntryState("stg01", "sdemo"), kStageEntryReady);  // the chunk ran
    EXPECT_EQ(executor->GetScriptName(), nullptr);
    EXPECT_EQ(executor->GetMode(), rask::mt::kScenarioModeNone);
    EXPECT_EQ(rask::mt::GetScenarioRequestRecord().number, 3);

    // The demo's publication global points at the published table; the dialogue one stays clear.
    ASSERT_NE(rask::mt::GetSDemoScriptData(), nullptr);
    EXPECT_EQ((*rask::mt::GetSDemoScriptData())[0].scriptId, 3);
    EXPECT_EQ(rask::mt::GetDlgEvScriptData(), nullptr);

    // The ended flag holds until the next run begins.
    EXPECT_TRUE(executor->Step({"stg01", 0, 1, 0}));
    EXPECT_EQ(executor->GetMode(), rask::mt::kScenarioModeDialogue);
}

TEST_F(ScenarioExecutorTest, DemoNumberZeroIsRefusedAfterTheLoad) {
    EXPECT_EQ(RunToEnd({"stg01", 0, 2, 0}), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(g_engineEvents, "9") << "never stepped, ended once";
    EXPECT_TRUE(LayerTornDown());
    EXPECT_EQ(GetStagePackageEntryState("stg01", "sdemo"), kStageEntryReady);  // the chunk ran
    EXPECT_EQ(rask::mt::GetSDemoScriptData(), nullptr);
}

TEST_F(ScenarioExecutorTest, DialogueEventStepsItsEngineAndNegativeNumberEndsIt) {
    ScenarioExecutor* executor = ScenarioExecutor::Instance();
    ScenarioRequest request{"stg02", 0, 1, 1};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(executor->Step(request));
    EXPECT_EQ(g_engineEvents, "9s");
    EXPECT_EQ(GetActiveScriptEngine(), GetDlgEvScriptEngine());
    ASSERT_NE(rask::mt::GetDlgEvScriptData(), nullptr);
    EXPECT_EQ(rask::mt::GetSDemoScriptData(), nullptr);
    request.number = -1;
    EXPECT_TRUE(executor->Step(request));   // to the end state
    EXPECT_FALSE(executor->Step(request));  // its entry ends the engine
    EXPECT_EQ(g_engineEvents, "9s9");
    EXPECT_TRUE(LayerTornDown());
    EXPECT_EQ(GetStagePackageEntryState("stg02", "dlgev"), kStageEntryReady);
}

TEST_F(ScenarioExecutorTest, InvalidRequestsAndFailedLoadsEndWithoutStarting) {
    struct Case {
        const char* what;
        ScenarioRequest request;
        bool missingEntry;
        std::vector<bool> answers;
        std::string events;
    } cases[] = {
        {"no name", {nullptr, 0, 2, 1}, false, {true, false}, ""},
        {"a negative number", {"s", 0, 2, -1}, false, {true, false}, ""},
        {"an unknown kind", {"s", 0, 3, 1}, false, {true, false}, ""},
        {"no such entry, still loading", {"s", 0, 2, 1}, true, {true, true, false}, "9"},
        {"no such demo in the chunk", {"stg01", 0, 2, 9}, false, {true, true, true, false}, "9"},
        {"a dialogue chunk without scenes", {"stg01", 0, 1, 1}, false, {true, true, true, false}, "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        // A busy package (a read of another entry in flight) lets the failed entry state decide before the load
        // is done.
        if (c.missingEntry) {
            DestroyStagePackages();
            RequestStageAutoLoads("s", false);
            ASSERT_TRUE(testsupport::PumpStagePackages());
            RequestStageEntry("s", "other", nullptr, nullptr);
        }
        EXPECT_EQ(RunToEnd(c.request), c.answers);
        EXPECT_EQ(g_engineEvents, c.events);
        EXPECT_FALSE(ScenarioExecutor::Instance()->HasStarted());
        EXPECT_TRUE(LayerTornDown());
    }
}

TEST(SDemoWindowPositionTest, FlagsAndToggleFollowTheSettingByte) {
    uint8_t& setting = GetSystemProgress().dataModelByte;
    const uint8_t saved = setting;
    setting = 0;
    rask::mt::DestroySDemoWindowPositionInfo();
    rask::mt::SDemoWindowPositionInfo* info = rask::mt::SDemoWindowPositionInfo::Instance();
    EXPECT_TRUE(info->GetPositionFlag());
    EXPECT_FALSE(info->IsDrawingMarked());

    info->BeginSecondWindow();
    EXPECT_EQ(rask::mt::GetSDemoWindowOffset(), 0);  // the position flag is set
    rask::mt::SDemoWindowPositionInfo::Toggle();
    EXPECT_FALSE(info->GetPositionFlag());
    EXPECT_EQ(setting, 1);
    EXPECT_EQ(rask::mt::GetSDemoWindowOffset(), 360);
    info->EndSecondWindow();
    EXPECT_EQ(rask::mt::GetSDemoWindowOffset(), 0);
    rask::mt::SDemoWindowPositionInfo::Toggle();
    EXPECT_TRUE(info->GetPositionFlag());
    EXPECT_EQ(setting, 0);

    // A new object reads the setting byte; Toggle makes one when there is none.
    setting = 5;
    rask::mt::DestroySDemoWindowPositionInfo();
    rask::mt::SDemoWindowPositionInfo::Toggle();
    EXPECT_TRUE(rask::mt::SDemoWindowPositionInfo::Instance()->GetPositionFlag());
    EXPECT_EQ(setting, 0);
    rask::mt::DestroySDemoWindowPositionInfo();
    setting = saved;
}

}  // namespace
