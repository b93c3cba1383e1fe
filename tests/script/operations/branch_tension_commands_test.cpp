// The tension bonus of single-unit player squads and the route-branch panel, run as an event's script over squads of
// the demo world: the panel lists the force's squads, who joined it and who left it at the branch.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/roster/unit_lists.h"
#include "rules/squads/squad_tension.h"
#include "script/branch_panel.h"
#include "script/commands/branch_commands.h"
#include "script/commands/value_commands.h"
#include "map/providers/event_stage_record.h"
#include "script/mapview/script_runner.h"
#include "save/screens/save_message_box.h"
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
    // "name/squad" of each row of a list of the open panel (entries organise, join, leave).
    static std::vector<std::string> Rows(int32_t entry) {
        const KZT_UIT_BranchPanel& panel = GetBranchPanel();
        std::vector<std::string> rows;
        for (int32_t i = 0; panel.rows[entry] != nullptr && i < panel.counts[entry]; ++i) {
            const BranchPanelRow& row = panel.rows[entry][i];
            EXPECT_EQ(row.face, row.pilotId) << "the pilot's face";
            rows.push_back(std::string(row.name != nullptr ? row.name : "-") + "/" + std::to_string(row.packedFirst));
        }
        return rows;
    }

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
    GetBranchPanel().currentEntry = -1;  // no list shown since the last opening
    EXPECT_EQ(runner_.Run("SC_BRANCH_INIT() SC_BRANCH_PLATE_B()"), 0);
    EXPECT_EQ(GetBranchPanel().currentEntry, -1) << "not opened";
}

TEST_F(BranchTensionCommandsTest, BranchPlateListsTheSquadsWhoJoinedAndWhoLeftThenWaits29Frames) {
    using contentkit::kDemoFirstPilotId, contentkit::kDemoRaiderPilotId, contentkit::kDemoFixedPilotId;
    // The force at the stage's repeat point: Ren in roster squad 1, Kai in squad 3.
    rask::mt::BuildPlayerTags();
    vela::mt::Coordinator* ren = world_.RegisterRosterUnit(contentkit::kDemoFirstRobotId, kDemoFirstPilotId, 0);
    vela::mt::Coordinator* kai = world_.RegisterRosterUnit(contentkit::kDemoRaiderRobotId, kDemoRaiderPilotId, 0);
    ASSERT_NE(ren, nullptr);
    ASSERT_NE(kai, nullptr);
    world_.PutInSquad(ren, 1, 0);
    world_.PutInSquad(kai, 1, 2);
    SetStage("064b");
    EXPECT_EQ(runner_.Run("SC_PROCESS_SET_REPEAT_POINT_IRREGULAR() SC_BRANCH_INIT()"), 0);
    // The branch: Kai leaves the force, Mira's unit joins it.
    GetMainUnitList().Remove(kai);
    ASSERT_NE(world_.RegisterRosterUnit(contentkit::kDemoFixedRobotId, kDemoFixedPilotId, 0), nullptr);

    runner_.Define("SC_BRANCH_PLATE_B()");
    runner_.host.StartThread("ev", nullptr);
    ASSERT_EQ(runner_.host.Resume(), kResumeRunning) << "the panel is open";
    EXPECT_EQ(Rows(kBranchEntryOrganise), (std::vector<std::string>{"Ren Aoba/1"})) << "Kai's squad stays empty";
    EXPECT_EQ(Rows(kBranchEntryJoin), (std::vector<std::string>{"Mira Holt/0"}));
    EXPECT_EQ(Rows(kBranchEntryLeave), (std::vector<std::string>{"Kai Voss/0"}));
    EXPECT_EQ(GetBranchPanel().currentEntry, kBranchEntryOrganise);

    // Three Ok presses read the three lists, then 29 frames pass before the panel lets go of its rows.
    InputManager& input = GetInputManager();
    input.enabled = 1;
    input.triggered = 1;
    g_holdOk = true;
    int frames = 0;
    while (runner_.host.Resume() == kResumeRunning && frames < 100) ++frames, NoBranchFrameEnd();
    EXPECT_EQ(frames, 3 + 29);
    EXPECT_EQ(GetBranchPanel().currentEntry, kBranchEntryLeave) << "the last page stays";
}

}  // namespace
