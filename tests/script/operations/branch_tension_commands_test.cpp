// The tension bonus of single-unit player squads and the route-branch panel, run as an event's script over squads of
// the demo world.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "rules/roster/unit_lists.h"
#include "rules/squads/squad_tension.h"
#include "script/branch_panel_standin.h"
#include "script/commands/branch_commands.h"
#include "script/commands/value_commands.h"
#include "script/event_stage_record.h"
#include "script/mapview/script_runner.h"
#include "save/save_message_box.h"
#include "support/save_box_answer.h"
#include "support/world_fixture.h"

namespace {

using rask::mt::TagDun;

// Ok is pressed at every frame while a test holds it down (the save box's answer clears it otherwise).
bool g_holdOk = false;
void NoBranchFrameEnd() {
    testsupport::SaveBoxFrameEnd();
    if (g_holdOk) GetInputManager().triggered |= 1;
}

class BranchTensionCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        Clear();
        ASSERT_TRUE(runner_.Open());
    }
    void TearDown() override {
        Clear();
        GetMainUnitList().Clear();
    }
    static void Clear() {
        GetGameProgress() = GameProgress{};
        ResetEventStageRecord();
        standin::ResetBranchPanel();
        g_holdOk = false;
        testsupport::ResetSaveBox();
    }
    // A squad in play on the side with the demo's first robot and the pilot, at the given tension.
    TagDun* Squad(int32_t pilotId, int32_t number, uint8_t side, uint8_t tension) {
        vela::mt::Coordinator* unit = world_.MakeUnit(contentkit::kDemoFirstRobotId, pilotId);
        if (unit == nullptr) return nullptr;
        TagDun* tag = world_.PutInSquad(unit, 1, number);
        tag->State().side = side;
        tag->State().tensionGauge = tension;
        return tag;
    }
    static void SetStage(const char* id) {
        std::memset(GetGameProgress().currentScenario, 0, sizeof GameProgress::currentScenario);
        std::memcpy(GetGameProgress().currentScenario, id, std::strlen(id));
    }
    static const std::vector<std::string>& PanelCalls() { return standin::GetBranchPanelLog().calls; }

    testsupport::World world_;
    mapviewtest::ScriptRunner runner_{NoBranchFrameEnd};
};

TEST_F(BranchTensionCommandsTest, TensionBonusRaisesSingleUnitPlayerSquadsAndShowsItsMessage) {
    TagDun* low = Squad(contentkit::kDemoFirstPilotId, 1, 0, 2);
    TagDun* high = Squad(contentkit::kDemoPairPilotId, 2, 0, 8);
    TagDun* enemy = Squad(contentkit::kDemoSecondPairPilotId, 3, 1, 2);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    ASSERT_NE(enemy, nullptr);
    EXPECT_GT(runner_.Run("SC_BONUS_TAG_TENSION()"), 0);  // waits for the box, confirmed at the first frame end
    EXPECT_EQ(low->State().tensionGauge, 7);
    EXPECT_EQ(high->State().tensionGauge, kTensionMax);  // 8 + 5 stops at 10
    EXPECT_EQ(enemy->State().tensionGauge, 2);
    EXPECT_NE(GetEventStageRecord().stageFlags & kStageFlagTensionBonus, 0u);
    // The box was closed after the answer.
    EXPECT_EQ(GetSaveMessageBox().open, 0);
}

TEST_F(BranchTensionCommandsTest, RouteBranchTableGivesThePanelKind) {
    struct Case {
        const char* stage;
        int32_t kind;  // -1: no branch
    };
    const Case cases[] = {{"201", 0}, {"242", 0}, {"023", 2}, {"052b", 2}, {"077", 2},
                          {"052", -1}, {"2010", -1}, {"002a", -1}, {"", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        const RouteBranchRow* row = FindRouteBranch(c.stage);
        EXPECT_EQ(row != nullptr ? row->panelKind : -1, c.kind);
    }
}

TEST_F(BranchTensionCommandsTest, BranchPlateOutsideTheTableReturnsAtOnce) {
    SetStage("002a");
    EXPECT_EQ(runner_.Run("SC_BRANCH_INIT() SC_BRANCH_PLATE_B()"), 0);
    EXPECT_TRUE(PanelCalls().empty());
}

TEST_F(BranchTensionCommandsTest, BranchPlateShowsThePanelOverTheSnapshotThenWaits29Frames) {
    Squad(contentkit::kDemoFirstPilotId, 1, 0, 0);
    vela::mt::Coordinator* unit = world_.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoPairPilotId);
    ASSERT_NE(unit, nullptr);
    GetMainUnitList().Append(unit);
    SetStage("064b");
    // Four pages: organise 21 rows, join 1, leave 20 (given as organise, leave, join).
    BranchPanelRow rows[21];
    BranchPanelOpening opening;
    opening.lists[0] = {rows, 21};
    opening.lists[1] = {rows, 20};
    opening.lists[2] = {rows, 1};
    standin::SetBranchPanelOpening(opening);
    InputManager& input = GetInputManager();
    input.enabled = 1;
    input.triggered = 1;  // Ok held down for every frame
    g_holdOk = true;
    // Four Ok presses read the panel (the first in the command's first poll), then 29 frames, then the release.
    EXPECT_EQ(runner_.Run("SC_BRANCH_INIT() SC_BRANCH_PLATE_B()"), 1 + 4 + 29);
    input.triggered = 0;
    EXPECT_EQ(PanelCalls(), (std::vector<std::string>{"Build(2,1,0)", "Release"}));
    EXPECT_EQ(GetBranchPanel().currentEntry, kBranchEntryLeave);  // the last page stays
}

}  // namespace
