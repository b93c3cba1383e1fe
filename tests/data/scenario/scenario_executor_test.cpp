// The scenario executor over stand-in stage packages and script engines, and the demo windows' shared flags.
#include "app/progress/game_progress.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/scenario/scenario_executor.h"
#include "data/scenario/sdemo_window_position.h"
#include "dialogue/script_engines_standin.h"
#include "script/stage_package_standin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rask::mt::ScenarioExecutor;
using rask::mt::ScenarioRequest;

class ScenarioExecutorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        // The package's Lua entry is there and loaded.
        standin::SetStagePackageEntry("sdemo", {}, 2, 0);
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        rask::mt::DestroyScenarioExecutor();
        vela::mt::DataSetupByLuaCsFile::DestroyInstance();
        standin::ResetScriptEngines();
        standin::ClearStagePackageEntry();
        standin::ResetStagePackages();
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
};

TEST_F(ScenarioExecutorTest, StoryDemoRunsFromLoadToEnd) {
    standin::SetScriptEngines(true, 2);
    standin::SetStagePackageEntry("sdemo", {}, 2, 1);  // one step of loading
    ScenarioExecutor* executor = ScenarioExecutor::Instance();
    const ScenarioRequest request{"stage01", 0, 2, 3};
    std::vector<bool> started;
    std::vector<bool> answers;
    for (int i = 0; i < 20; ++i) {
        answers.push_back(executor->Step(request));
        started.push_back(executor->HasStarted());
        if (i == 0) {
            EXPECT_STREQ(executor->GetScriptName(), "stage01");
            EXPECT_EQ(executor->GetMode(), rask::mt::kScenarioModeDemo);
        }
        if (!answers.back()) break;
    }
    // Begin, wait (busy), ready, start, two running steps, the engine's end, the end state.
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true, true, true, true, false}));
    EXPECT_EQ(started, (std::vector<bool>{false, false, false, true, false, false, false, false}));
    EXPECT_EQ(standin::ScriptEngineCalls(),
              "create;start-demo 3;step-demo;step-demo;step-demo;end-demo;destroy;");
    EXPECT_EQ(standin::StagePackageChunkRequests(), "stage01/sdemo;");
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
    EXPECT_TRUE(executor->Step({"stage01", 0, 1, 0}));
    EXPECT_EQ(executor->GetMode(), rask::mt::kScenarioModeDialogue);
}

TEST_F(ScenarioExecutorTest, DemoNumberZeroIsRefusedAfterTheLoad) {
    EXPECT_EQ(RunToEnd({"stage01", 0, 2, 0}), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(standin::ScriptEngineCalls(), "create;end-demo;destroy;");
    EXPECT_EQ(standin::StagePackageChunkRequests(), "stage01/sdemo;");
    EXPECT_EQ(rask::mt::GetSDemoScriptData(), nullptr);
}

TEST_F(ScenarioExecutorTest, DialogueEventRunsPreparationBeforeEachStepAndNegativeNumberEndsIt) {
    standin::SetStagePackageEntry("dlgev", {}, 2, 0);
    standin::SetScriptEngines(true, 5);
    ScenarioExecutor* executor = ScenarioExecutor::Instance();
    ScenarioRequest request{"stage02", 0, 1, 0};  // number 0 is a valid dialogue event
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(executor->Step(request));
    EXPECT_EQ(standin::ScriptEngineCalls(), "create;start-dlgev 0;prepare-dlgev;step-dlgev;");
    ASSERT_NE(rask::mt::GetDlgEvScriptData(), nullptr);
    EXPECT_EQ(rask::mt::GetSDemoScriptData(), nullptr);
    request.number = -1;
    EXPECT_TRUE(executor->Step(request));   // to the end state
    EXPECT_FALSE(executor->Step(request));  // its entry ends the engine
    EXPECT_EQ(standin::ScriptEngineCalls(),
              "create;start-dlgev 0;prepare-dlgev;step-dlgev;end-dlgev;destroy;");
    EXPECT_EQ(standin::StagePackageChunkRequests(), "stage02/dlgev;");
}

TEST_F(ScenarioExecutorTest, InvalidRequestsAndFailedLoadsEndWithoutStarting) {
    struct Case {
        const char* what;
        ScenarioRequest request;
        int entryState;
        bool engines;
        std::vector<bool> answers;
        std::string calls;
    } cases[] = {
        {"no name", {nullptr, 0, 2, 1}, 2, true, {true, false}, ""},
        {"a negative number", {"s", 0, 2, -1}, 2, true, {true, false}, ""},
        {"an unknown kind", {"s", 0, 3, 1}, 2, true, {true, false}, ""},
        {"no such entry, still loading", {"s", 0, 2, 1}, 3, true, {true, true, false}, "end-demo;destroy;"},
        {"engines not created", {"s", 0, 2, 1}, 2, false, {true, true, true, false}, "create;end-demo;destroy;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        standin::SetScriptEngines(c.engines, 1);
        // A busy package lets the failed entry state decide before the load is done.
        standin::SetStagePackageEntry("sdemo", {}, c.entryState, c.entryState == 3 ? 5 : 0);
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
