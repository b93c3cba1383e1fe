// The mothership menu of the sortie over a demo ship in the selection list: its upgrade scene pays for one HP level
// and its parts scene equips a part, each back at the menu once left.
#include <gtest/gtest.h>

#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/progress_display.h"
#include "data/records/robot_data.h"
#include "data/squads/tag_dun.h"
#include "intermission/topmenu/top_scene.h"
#include "rules/parts/parts_stock.h"
#include "support/world_fixture.h"
#include "ui/dialogs/dialog_fixture.h"
#include "rules/robots/upgrade_levels.h"
#include "unitdev/scenes/parts_scene.h"
#include "unitdev/scenes/upgrade_scene.h"
#include "unitdev/sortie/select_list.h"
#include "unitdev/sortie/select_list_release.h"
#include "unitdev/sortie/sortie_menus.h"

namespace {

// +500 HP, a kind of the demo part table.
constexpr int32_t kMothershipTestPart = 21;

class MothershipScenesTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        SetCursorMemoryOption(0);
        GetGameProgress() = GameProgress{};
        for (ProgressRuleEntry& entry : GetGameProgress().ruleEntries) entry = ProgressRuleEntry{255, {}};
        ship = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        ASSERT_NE(ship, nullptr);
        for (PartSlot& slot : ship->robot->data->parts) slot = PartSlot{};
        squad = world.PutInSquad(ship, 1, 1);
        ASSERT_NE(squad, nullptr);
        ASSERT_TRUE(squads.Append(squad));
        OpenSortieSelectList(&squads, 1);
        ASSERT_EQ(GetSortieListUnitAtCursor(), ship);
        GetSortieSubMenuState() = SortieSubMenuState{};
        OpenMothershipCommandMenu();
    }
    void TearDown() override {
        ResetUpgradeScene();
        ResetPartsScene();
        ImTopScene::ResetAll();
        GetSortiePrepareMenu().ClearStateFlags(0xFFFF);
        GetSortieSubMenuState() = SortieSubMenuState{};
        sortietest::ReleaseSortieSelectList();
        squads.Clear();
        squad->Clear();
        GetGameProgress() = GameProgress{};  // the money and the part stock the test spent
        DialogFixture::TearDown();
    }
    // One frame of the menu (and the scene it runs) with the action pressed.
    static int32_t Step(int action = -1) {
        if (action >= 0) Press(action);
        const int32_t result = StepMothershipCommandMenu();
        ClearInput();
        return result;
    }
    // Opens the menu's item and runs its scene's first frame.
    void Enter(int32_t item) {
        GetSortiePrepareMenu().cursor = item;
        EXPECT_EQ(Step(kActionOk), -1);
        ASSERT_EQ(GetSortieSubMenuState().stepState, item == 0 ? kMothershipUpgradeRunning : kMothershipPartsRunning);
    }
    // Cancel until the scene ends (a scene may first step back out of an inner mode), then the menu is back.
    void Leave() {
        for (int frame = 0; frame < 5 && GetSortieSubMenuState().stepState >= 0; ++frame) Step(kActionCancel);
        EXPECT_EQ(GetSortieSubMenuState().stepState, kSubMenuScreenEnded);
        Step();
        EXPECT_EQ(GetSortieSubMenuState().stepState, kSubMenuChoosing);
        EXPECT_EQ(GetSortiePrepareMenu().stateFlags & kSortieWindowHidden, 0);
    }

    testsupport::World world;
    TagListMng squads;
    vela::mt::Coordinator* ship = nullptr;
    rask::mt::TagDun* squad = nullptr;
};

TEST_F(MothershipScenesTest, TheUpgradeScenePaysForOneHpLevel) {
    GetGameProgress().money = 1000000;
    const int32_t level = GetUnitUpgradeLevel(ship, 0);
    ASSERT_LT(level, 10);
    Enter(0);
    ASSERT_EQ(GetUpgradeSceneUnit(), ship);
    Step(kActionRight);  // the HP row's target one level up
    EXPECT_GT(GetUpgradeSceneState().pendingCost, 0);
    const int32_t cost = GetUpgradeSceneState().pendingCost;
    Step(kActionOk);
    EXPECT_EQ(GetUnitUpgradeLevel(ship, 0), level + 1);
    EXPECT_EQ(GetGameProgress().money, 1000000 - cost);
    Leave();
    EXPECT_EQ(GetUnitUpgradeLevel(ship, 0), level + 1);
}

TEST_F(MothershipScenesTest, ThePartsSceneEquipsAPart) {
    AddPartStock(kMothershipTestPart, 1);
    OpenMothershipCommandMenu();  // the parts item needs a part in stock
    ASSERT_FALSE(GetSortiePrepareMenu().IsGreyed(1));
    Enter(1);
    ASSERT_EQ(GetPartsSceneState().currentUnit, ship);
    Step(kActionOk);  // slot 0: the part list
    ASSERT_EQ(GetPartsSceneState().mode, kPartsModeList);
    PartsSceneState& s = GetPartsSceneState();
    bool found = false;
    for (int32_t i = 0; i < s.partListShown && !found; ++i) {
        if (s.partList[static_cast<size_t>(i)] != kMothershipTestPart) continue;
        s.listPage = i / kPartsListRowsPerPage;
        s.listRow = i % kPartsListRowsPerPage;
        found = true;
    }
    ASSERT_TRUE(found);
    Step(kActionOk);
    EXPECT_EQ(ship->robot->data->parts[0].kind, kMothershipTestPart);
    EXPECT_EQ(GetFreePartCount(kMothershipTestPart), 0);
    Leave();
    EXPECT_EQ(ship->robot->data->parts[0].kind, kMothershipTestPart);
}

}  // namespace
