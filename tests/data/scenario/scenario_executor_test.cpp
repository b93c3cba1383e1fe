// The scenario executor over stage packages of a stage archive and stand-in script engines, and the demo windows'
// shared flags.
#include "app/progress/game_progress.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/scenario/scenario_executor.h"
#include "data/scenario/sdemo_window_position.h"
#include "dialogue/script_engines_standin.h"
#include "script/stage_package.h"
#include "support/data_folder.h"
#include "support/stage_archive_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rask::mt::ScenarioExecutor;
using rask::mt::ScenarioRequest;

class ScenarioExecutorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::WriteStageArchive(
            folder.Path(), {testsupport::StageOf("stg01", {{"sdemo", "-- no scenes"}, {"dlgev", "-- none"}}),
                            testsupport::StageOf("stg02", {{"dlgev", "-- none"}}),
                            testsupport::StageOf("s", {{"other", "-- data"}})}));
        Reset();
    }
    void TearDown() override {
        Reset();
        DestroyStagePackages();
    }
    // The packages' entries are loaded, so a chunk request is served at once.
    static void Reset() {
        rask::mt::DestroyScenarioExecutor();
        vela::mt::DataSetupByLuaCsFile::DestroyInstance();
        standin::ResetScriptEngines();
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

    testsupport::DataFolder folder;
};

TEST_F(ScenarioExecutorTest, StoryDemoRunsFromLoadToEnd) {
    standin::SetScriptEngines(true, 2);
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
        if (!answers.back()) break;
    }
    // Begin, ready, start, two running steps, the engine's end, the end state.
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true, true, true, false}));
    EXPECT_EQ(started, (std::vector<bool>{false, false, true, false, false, false, false}));
    EXPECT_EQ(standin::ScriptEngineCalls(),
              "create;start-demo 3;step-demo;step-demo;step-demo;end-demo;destroy;");
    EXPECT_EQ(GetStagePackageEntryState("stg01", "sdemo"), kStageEntryReady);  // the chunk ran
    EXPECT_EQ(executor->GetScriptName(), nullptr);
    EXPECT_EQ(executor->GetMode(), rask::mt::kScenarioModeNone);
    EXPECT_EQ(rask::mt::GetScenarioRequestRecord().number, 3);

    // The demo's publication global points at the published table (no commands were built); the dialogue one stays
    // clear.
    ASSERT_NE(rask::mt::GetSDemoScriptData(), nullptr);
    EXPECT_EQ((*rask::mt::GetSDemoScriptData())[0].scriptId, 3);
    EXPECT_EQ((*rask::mt::GetSDemoScriptData())[0].stream, nullptr);
    EXPECT_EQ(rask::mt::GetDlgEvScriptData(), nullptr);

    // The ended flag holds until the next run begins.
    EXPECT_TRUE(executor->Step({"stg01", 0, 1, 0}));
    EXPECT_EQ(executor->GetMode(), rask::mt::kScenarioModeDialogue);
}

TEST_F(ScenarioExecutorTest, DemoNumberZeroIsRefusedAfterTheLoad) {
    EXPECT_EQ(RunToEnd({"stg01", 0, 2, 0}), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(standin::ScriptEngineCalls(), "create;end-demo;destroy;");
    EXPECT_EQ(GetStagePackageEntryState("stg01", "sdemo"), kStageEntryReady);  // the chunk ran
    EXPECT_EQ(rask::mt::GetSDemoScriptData(), nullptr);
}

TEST_F(ScenarioExecutorTest, DialogueEventRunsPreparationBeforeEachStepAndNegativeNumberEndsIt) {
    standin::SetScriptEngines(true, 5);
    ScenarioExecutor* executor = ScenarioExecutor::Instance();
    ScenarioRequest request{"stg02", 0, 1, 0};  // number 0 is a valid dialogue event
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(executor->Step(request));
    EXPECT_EQ(standin::ScriptEngineCalls(), "create;start-dlgev 0;prepare-dlgev;step-dlgev;");
    ASSERT_NE(rask::mt::GetDlgEvScriptData(), nullptr);
    EXPECT_EQ(rask::mt::GetSDemoScriptData(), nullptr);
    request.number = -1;
    EXPECT_TRUE(executor->Step(request));   // to the end state
    EXPECT_FALSE(executor->Step(request));  // its entry ends the engine
    EXPECT_EQ(standin::ScriptEngineCalls(),
              "create;start-dlgev 0;prepare-dlgev;step-dlgev;end-dlgev;destroy;");
    EXPECT_EQ(GetStagePackageEntryState("stg02", "dlgev"), kStageEntryReady);
}

TEST_F(ScenarioExecutorTest, InvalidRequestsAndFailedLoadsEndWithoutStarting) {
    struct Case {
        const char* what;
        ScenarioRequest request;
        bool missingEntry;
        bool engines;
        std::vector<bool> answers;
        std::string calls;
    } cases[] = {
        {"no name", {nullptr, 0, 2, 1}, false, true, {true, false}, ""},
        {"a negative number", {"s", 0, 2, -1}, false, true, {true, false}, ""},
        {"an unknown kind", {"s", 0, 3, 1}, false, true, {true, false}, ""},
        {"no such entry, still loading", {"s", 0, 2, 1}, true, true, {true, true, false}, "end-demo;destroy;"},
        {"engines not created", {"stg01", 0, 2, 1}, false, false, {true, true, true, false},
         "create;end-demo;destroy;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        standin::SetScriptEngines(c.engines, 1);
        // A busy package (a read of another entry in flight) lets the failed entry state decide before the load
        // is done.
        if (c.missingEntry) {
            DestroyStagePackages();
            RequestStageAutoLoads("s", false);
            ASSERT_TRUE(testsupport::PumpStagePackages());
            RequestStageEntry("s", "other", nullptr, nullptr);
        }
        EXPECT_EQ(RunToEnd(c.request), c.answers);
        EXPECT_EQ(standin::ScriptEngineCalls(), c.calls);
        EXPECT_FALSE(ScenarioExecutor::Instance()->HasStarted());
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

    standin::SetMessageWindowPosition(240);  // the stand-in's own is 360
    info->BeginSecondWindow();
    EXPECT_EQ(rask::mt::GetSDemoWindowOffset(), 0);  // the position flag is set
    rask::mt::SDemoWindowPositionInfo::Toggle();
    EXPECT_FALSE(info->GetPositionFlag());
    EXPECT_EQ(setting, 1);
    EXPECT_EQ(rask::mt::GetSDemoWindowOffset(), 240);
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
    standin::ResetScriptEngines();
    setting = saved;
}

}  // namespace
