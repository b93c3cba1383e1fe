// The opening events before the factory: which pilots are introduced (once, with every bit of their row marked at
// queuing), the long skip, the order of introductions, factory script and notices, and the phase that turns the
// factory's mode into the shop's phase.
#include "intermission/topmenu/opening_events.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "draw2d/screen_fade.h"
#include "rules/providers/im_flags.h"
#include "intermission/topmenu/top_scene.h"
#include "rules/roster/unit_lists.h"
#include "support/fresh_progress.h"
#include "support/data_folder.h"
#include "support/stage_archive_fixture.h"
#include "data/scenario/scenario_executor.h"
#include "data/providers/script_engines.h"
#include "data/lua/event_skip.h"
#include "script/script_messages.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace contentkit;

std::vector<std::string> g_services;
bool g_noticePending = false;
int g_noticeFramesLeft = 0;

void NotifyFactory() { g_services.push_back("factory"); }
bool NoticePending() { return g_noticePending; }
bool StepNotices() {
    g_services.push_back("notices");
    return g_noticeFramesLeft-- <= 0;
}

int32_t Frame() { return 0; }

class OpeningEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetOpeningEvents();
        ClearAllImFlags();
        ImTopScene::ResetAll();
        g_services.clear();
        g_noticePending = false;
        g_noticeFramesLeft = 0;
        SetOpeningEventServices({&NotifyFactory, &NoticePending, &StepNotices});
        GetInputManager().triggered = 0;
    }
    void TearDown() override {
        ResetOpeningEvents();
        SetOpeningEventServices({});
        SetImTopPhaseTableForTest({});
        ImTopScene::ResetAll();
        ClearAllImFlags();
        GetInputManager().triggered = 0;
        StopScreenFade();
    }

    // A unit of the army as the top window's mask takes it, its pilot with a kill rank, in the main list.
    vela::mt::Coordinator* ArmyUnit(int32_t robotId, int32_t pilotId) {
        vela::mt::Coordinator* unit = world_.MakeUnit(robotId, pilotId);
        EXPECT_NE(unit, nullptr);
        if (unit == nullptr) return nullptr;
        unit->robot->definition->flags |= uint64_t{1} << 36;
        unit->pilot->definition->flags |= 0x80000;
        unit->pilot->definition->baseStats[0] = 1;
        unit->pilot->data->killRank = 1;
        GetMainUnitList().Append(unit);
        return unit;
    }

    testsupport::FreshProgressRecords progress_;
    testsupport::World world_;
};

TEST_F(OpeningEventsTest, APilotIsIntroducedOnceAndQueuingMarksEveryBitOfItsRow) {
    vela::mt::Coordinator* fixed = ArmyUnit(kDemoFixedRobotId, kDemoFixedPilotId);        // row: 1
    vela::mt::Coordinator* pair = ArmyUnit(kDemoFirstRobotId, kDemoPairPilotId);          // row: 2, also 3
    vela::mt::Coordinator* second = ArmyUnit(kDemoFirstRobotId, kDemoSecondPairPilotId);  // row: 3, also 2
    vela::mt::Coordinator* placeholder = ArmyUnit(kDemoFirstRobotId, kDemoFirstPilotId);
    ASSERT_TRUE(fixed && pair && second && placeholder);

    EXPECT_TRUE(IsPilotIntroPending(fixed->pilot));
    EXPECT_TRUE(IsPilotIntroPending(pair->pilot));
    EXPECT_FALSE(IsPilotIntroPending(placeholder->pilot)) << "the placeholder pilot is never introduced";
    EXPECT_FALSE(IsPilotIntroPending(nullptr));
    fixed->pilot->data->killRank = 0;
    EXPECT_FALSE(IsPilotIntroPending(fixed->pilot)) << "no kill rank, no introduction";
    fixed->pilot->data->killRank = 1;

    // An alternative bit already set keeps the pilot from being introduced.
    SetPilotIntroMet(3);
    EXPECT_FALSE(IsPilotIntroPending(pair->pilot));
    EXPECT_FALSE(IsPilotIntroPending(second->pilot));
    GetGameProgress().pilotIntroMet[0] = 0;

    // The queue takes fixed and pair; pair's bits 2 and 3 are set when it is queued, so second (row 3) is not.
    ASSERT_TRUE(HasPendingPilotIntro());
    ASSERT_TRUE(CollectPilotIntroEvents());
    EXPECT_EQ(GetGameProgress().pilotIntroMet[0], 0b1110) << "bits 1, 2 and 3";
    EXPECT_FALSE(IsPilotIntroPending(second->pilot));
    EXPECT_FALSE(HasPendingPilotIntro());
    EXPECT_FALSE(CollectPilotIntroEvents()) << "nobody is introduced twice";
}

TEST_F(OpeningEventsTest, TheLongSkipEndsTheQueue) {
    ArmyUnit(kDemoFixedRobotId, kDemoFixedPilotId);
    ArmyUnit(kDemoFirstRobotId, kDemoPairPilotId);
    ASSERT_TRUE(CollectPilotIntroEvents());
    GetInputManager().enabled = 1;
    GetInputManager().triggered = uint64_t{1} << kActionSkipLong;
    EXPECT_EQ(StepPilotIntroEvents(), -1);
    GetInputManager().triggered = 0;
    EXPECT_EQ(StepPilotIntroEvents(), -1) << "the queue is empty";
}

// Introductions 1 and 2 as package "500"'s story demos: each counts down 8 frames.
constexpr const char* kIntroDemos = R"(local data = { {{63, 8}, {18}, {126}}, {{63, 8}, {18}, {126}} }
function GetScenarioDataFromLuaFile() return data end)";

void ClearIntroWorld() {
    ClearEventSkip();
    testsupport::ReleaseSceneWorld();
    testsupport::SetCurrentStage("");
}

// The long skip pressed while the first of two introductions plays: that introduction plays to its end, the second
// never starts, and only then does the queue report its end.
TEST_F(OpeningEventsTest, TheLongSkipLetsTheRunningIntroductionFinishThenEndsTheQueue) {
    ClearIntroWorld();
    testsupport::DataFolder folder;
    ASSERT_TRUE(testsupport::WriteStageArchive(folder.Path(), {testsupport::StageOf("500", {{"sdemo", kIntroDemos}})}));
    ASSERT_TRUE(testsupport::WriteSceneLuaUtility(folder));
    // The scenes read the keyword definitions of the demo set's units.
    std::error_code error;
    namespace fs = std::filesystem;
    fs::copy(fs::path(DUN_DEMO_DATA_DIR) / "CommonData", fs::path(folder.Path()) / "CommonData",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << error.message();
    ASSERT_TRUE(CreateScriptEngines());
    ArmyUnit(kDemoFixedRobotId, kDemoFixedPilotId);  // introduction 1
    ArmyUnit(kDemoFirstRobotId, kDemoPairPilotId);   // introduction 2
    ASSERT_TRUE(CollectPilotIntroEvents());
    GetInputManager().enabled = 1;

    const auto demoRunning = [] {
        const char* running = rask::mt::ScenarioExecutor::Instance()->GetScriptName();
        return running != nullptr && std::string(running) == "500";
    };
    std::vector<int32_t> scenes;
    int32_t result = 0;
    int frame = 0;
    int skipFrame = -1;
    int lastDemoFrame = -1;
    for (; frame < 400 && result != -1; ++frame) {
        GetInputManager().triggered = 0;
        if (skipFrame < 0 && demoRunning()) {
            GetInputManager().triggered = uint64_t{1} << kActionSkipLong;
            skipFrame = frame;
        }
        result = StepPilotIntroEvents();
        if (demoRunning()) {
            const int32_t scene = GetMessageCommandView().scene;
            if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
            lastDemoFrame = frame;
        }
        testsupport::PumpStagePackages();
    }
    GetInputManager().triggered = 0;
    ClearIntroWorld();

    EXPECT_EQ(result, -1) << "the queue ends";
    EXPECT_EQ(scenes, (std::vector<int32_t>{1})) << "the second introduction never starts";
    ASSERT_GE(skipFrame, 0) << "the first introduction started";
    EXPECT_GE(lastDemoFrame - skipFrame, 6) << "the running introduction is not cut short";
    EXPECT_GT(frame - 1, lastDemoFrame) << "the end is reported only after the introduction has ended";
}

TEST_F(OpeningEventsTest, WithoutIntroductionsThePendingNoticesRunBeforeTheModeComesBack) {
    g_noticePending = true;
    g_noticeFramesLeft = 2;
    SetImOpeningDone();  // the factory script has run on an earlier visit
    StartOpeningEvents(2);
    EXPECT_EQ(StepOpeningEvents(), 0);
    EXPECT_EQ(StepOpeningEvents(), 0);
    EXPECT_EQ(StepOpeningEvents(), 0) << "the notices report done: the opening ends";
    EXPECT_EQ(StepOpeningEvents(), 2);
    EXPECT_EQ(g_services, (std::vector<std::string>{"notices", "notices", "notices"}));
}

TEST_F(OpeningEventsTest, TheIntroductionsComeFirstAndTheOpeningEndsAfterThem) {
    ArmyUnit(kDemoFixedRobotId, kDemoFixedPilotId);
    ImTopScene::State().menuMarker = 1;
    StartOpeningEvents(1);
    EXPECT_EQ(ImTopScene::State().menuMarker, 1) << "the introductions run first";
    // Skipped: the queue ends, and with the factory script already run the opening ends.
    SetImOpeningDone();
    GetInputManager().enabled = 1;
    GetInputManager().triggered = uint64_t{1} << kActionSkipLong;
    EXPECT_EQ(StepOpeningEvents(), 0);
    GetInputManager().triggered = 0;
    EXPECT_EQ(ImTopScene::State().menuMarker, 0);
    EXPECT_EQ(StepOpeningEvents(), 1);
    EXPECT_TRUE(g_services.empty()) << "no factory script and no notices";
}

TEST_F(OpeningEventsTest, ThePhaseTurnsTheModeIntoTheShopsPhaseAndFadesIn) {
    std::array<ImTopPhaseRow, kImTopPhaseCount> rows{};
    for (ImTopPhaseRow& row : rows) row.frame = Frame;
    SetImTopPhaseTableForTest(rows);
    for (const auto& [mode, phase] : {std::pair{1, 23}, std::pair{2, 24}, std::pair{3, 25}}) {
        SCOPED_TRACE(mode);
        StopScreenFade();
        SetImOpeningDone();
        StartOpeningEvents(mode);
        EXPECT_EQ(StepOpeningEventsPhase(), 0);
        EXPECT_EQ(ImTopScene::State().currentPhase, phase);
        EXPECT_EQ(GetScreenFadeState(), kScreenFadeRunning);
    }
}

TEST_F(OpeningEventsTest, RegisteredCallbacksMakeARowAPhaseAndKeepItsDelay) {
    const ImTopPhaseRow* row = GetImTopPhaseRow(34);
    ASSERT_NE(row, nullptr);
    const int32_t delay = row->delay;
    int32_t (*before)() = row->frame;
    RegisterImTopPhase(34, {.frame = Frame});
    EXPECT_EQ(GetImTopPhaseRow(34)->frame, &Frame);
    EXPECT_EQ(GetImTopPhaseRow(34)->delay, delay);
    RegisterImTopPhase(34, {.frame = before});
    RegisterImTopPhase(99, {.frame = Frame});  // outside the table: nothing
    EXPECT_EQ(GetImTopPhaseRow(99), nullptr);
}

}  // namespace
