// The upgrade scene: targets moved within the current level and the cap, the pending cost, weapon pages and the
// blocked weapon row, paying for the pending rows (or refusing), the custom-bonus notice before the full-custom-bonus
// choice, the cells refused to two robot families, and Cancel dropping the pending rows before it leaves.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "intermission/scenekit/scene_window_set.h"
#include "rules/robots/robot_values.h"
#include "support/fresh_progress.h"
#include "support/scene_texts.h"
#include "ui/dialogs/general_dialog.h"
#include "support/se_requests.h"
#include "support/world_fixture.h"
#include "rules/robots/upgrade_levels.h"
#include "unitdev/scenes/scene_test_input.h"
#include "unitdev/scenes/upgrade_scene.h"

namespace {

using vela::mt::Coordinator;
using scenetest::Press;
using scenetest::Sounds;

class UpgradeSceneTest : public testing::Test {
protected:
    void SetUp() override {
        unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        ASSERT_NE(unit, nullptr);
        definition = *unit->robot->definition;
        data = unit->robot->data;
        std::fill(std::begin(data->upgrades), std::end(data->upgrades), uint8_t{0});
        data->weaponUpgradeLevel = 0;
        data->robotAbility = 0;
        unit->robot->definition->weaponCostRow = 0;
        GetSoundManager().Shutdown();
        GetMouseState().Reset();
        Press(-1);
    }
    void TearDown() override {
        ResetUpgradeScene();
        ResetGeneralDialogs();
        *unit->robot->definition = definition;
        if (savedTable != nullptr) unit->robot->weapons = savedTable;
        GetSoundManager().Shutdown();
        GetMouseState().Reset();
        Press(-1);
    }

    static int32_t Current() { return GetUpgradeWindows().Current(); }
    // One frame of the current window's callback with the action.
    static int32_t Frame(int action) {
        Press(action);
        int32_t result = 0;
        switch (Current()) {
            case kUpgradeWinStatRows: result = StatRowsInput(); break;
            case kUpgradeWinWeaponRow: result = WeaponPageInput(); break;
            case kUpgradeWinBonusFull: result = FullCustomBonusChoiceInput(); break;
            case kUpgradeWinCustomNotice: result = CustomBonusNoticeInput(); break;
            case kUpgradeWinAwardWait: result = WaitAwardNoticesInput(); break;
            default: result = UpgradeRowsInput(); break;
        }
        Press(-1);
        return result;
    }
    void SetLevels(std::array<uint8_t, 6> levels) { SetUnitUpgradeLevels(unit, levels); }
    // A weapon table of `count` usable weapons (kind 2 for the one at `kind2At`, -1 none), lent to the unit.
    void LendWeapons(int32_t count, int32_t kind2At) {
        savedTable = unit->robot->weapons;
        table = WeaponTable{};
        for (int32_t i = 0; i < count; ++i) {
            records[static_cast<size_t>(i)] = WeaponRecord{};
            records[static_cast<size_t>(i)].basePower = static_cast<uint16_t>(1000 + 100 * (count - i));
            records[static_cast<size_t>(i)].slotNumber = static_cast<uint8_t>(i);
            if (i == kind2At) records[static_cast<size_t>(i)].weaponKind = 2;
            table.weapons[i] = &records[static_cast<size_t>(i)];
        }
        unit->robot->weapons = &table;
    }

    testsupport::FreshProgressRecords progress;
    testsupport::World world;
    Coordinator* unit = nullptr;
    RobotDefinition definition{};
    RobotData* data = nullptr;
    WeaponTable* savedTable = nullptr;
    WeaponTable table{};
    std::array<WeaponRecord, kWeaponSlotCount> records{};
};

TEST_F(UpgradeSceneTest, TargetsMoveBetweenTheCurrentLevelAndTheCapWithTheirSounds) {
    SetLevels({3, 0, 0, 0, 0, 0});
    SetupUpgradeScene(unit, nullptr, false);
    UpgradeSceneState& s = GetUpgradeSceneState();
    EXPECT_EQ(Current(), kUpgradeWinStatRows);
    EXPECT_EQ(s.targets[0], 3);
    EXPECT_EQ(s.pendingCost, 0);

    // Left at the current level is refused; Right raises the target and the cost: HP 3 -> 4 is 2000 - 1200.
    Frame(kActionLeft);
    EXPECT_EQ(Sounds(), std::vector<int>{6});
    Frame(kActionRight);
    EXPECT_EQ(Sounds(), std::vector<int>{73});
    EXPECT_EQ(s.targets[0], 4);
    EXPECT_EQ(s.pendingCost, 800);

    // Up to the cap of 10, where Right is refused.
    for (int i = 0; i < 6; ++i) Frame(kActionRight);
    Sounds();
    EXPECT_EQ(s.targets[0], 10);
    Frame(kActionRight);
    EXPECT_EQ(Sounds(), std::vector<int>{6});
    EXPECT_EQ(s.targets[0], 10);
    EXPECT_EQ(s.pendingCost, 10000 - 1200);

    // Row 2 (combat stat 1) costs by stat kind 4, row 4 (combat stat 3) by kind 2: 1 level each from 0.
    Frame(kActionDown);
    Frame(kActionDown);
    Frame(kActionRight);
    EXPECT_EQ(s.pendingCost, 8800 + 200);
    Frame(kActionDown);
    Frame(kActionDown);
    Frame(kActionRight);
    Frame(kActionRight);
    EXPECT_EQ(s.pendingCost, 8800 + 200 + 500);  // kind 2's table: 200, 500

    // With the extended-upgrade flag the cap is 15.
    GetGameProgress().gameMode = 1;
    SetupUpgradeScene(unit, nullptr, false);
    for (int i = 0; i < 14; ++i) Frame(kActionRight);
    EXPECT_EQ(s.targets[0], 15);
    EXPECT_EQ(s.pendingCost, 15000 - 1200);
}

TEST_F(UpgradeSceneTest, GaugeCellsAreNarrowerWithFifteenLevels) {
    SetupUpgradeScene(unit, nullptr, false);
    UpgradeSceneState& s = GetUpgradeSceneState();
    MouseState& mouse = GetMouseState();
    // Row 0 spans y' 0.175..0.241: y = 540 x 1.2. Cell j spans x' (j - 1) w - 0.22 .. j w - 0.22.
    auto pointAt = [&](float xPrime) {
        mouse.posX = static_cast<int32_t>((xPrime + 1.0f) * 960.0f);
        mouse.posY = static_cast<int32_t>(1.2f * 540.0f);
        mouse.moved = 1;
        Frame(-1);
        mouse.moved = 0;
    };
    pointAt(-0.22f + 0.039f * 2.5f);  // cell 3 of 10
    EXPECT_EQ(s.targets[0], 3);
    EXPECT_EQ(Sounds(), std::vector<int>{73});
    GetGameProgress().gameMode = 1;
    pointAt(-0.22f + 0.026f * 4.5f);  // cell 5 of 15
    EXPECT_EQ(s.targets[0], 5);
}

TEST_F(UpgradeSceneTest, AClickOnTheTargetCellPaysForThatRowAlone) {
    SetupUpgradeScene(unit, nullptr, false);
    UpgradeSceneState& s = GetUpgradeSceneState();
    s.targets[0] = 2;
    s.targets[1] = 3;
    ComputePendingUpgradeCost();
    ASSERT_EQ(s.pendingCost, 600 + 1000);
    GetGameProgress().money = 5000;
    // Row 0's cell 2 (its target): x' in -0.22 + 0.039 .. -0.22 + 0.078, y' in 0.175 .. 0.241.
    MouseState& mouse = GetMouseState();
    mouse.posX = static_cast<int32_t>((-0.22f + 0.039f * 1.5f + 1.0f) * 960.0f);
    mouse.posY = static_cast<int32_t>(1.2f * 540.0f);
    mouse.buttonsClicked = 1;
    Frame(-1);
    mouse.buttonsClicked = 0;
    EXPECT_EQ(GetUnitUpgradeLevel(unit, 0), 2);
    EXPECT_EQ(GetUnitUpgradeLevel(unit, 1), 0);
    EXPECT_EQ(GetGameProgress().money, 5000 - 600);
    // The other row's target is back and still pending.
    EXPECT_EQ(s.targets[1], 3);
    EXPECT_EQ(s.pendingCost, 1000);
}

TEST_F(UpgradeSceneTest, WeaponPagesAndTheBlockedWeaponRow) {
    struct Case {
        int32_t weapons;
        int32_t lastPage;
    };
    for (const Case& c : {Case{6, 0}, Case{7, 1}, Case{12, 1}, Case{13, 2}}) {
        LendWeapons(c.weapons, -1);
        SetupUpgradeScene(unit, nullptr, true);
        const UpgradeSceneState& s = GetUpgradeSceneState();
        EXPECT_EQ(s.lastWeaponPage, c.lastPage) << c.weapons;
        EXPECT_EQ(s.weaponCount, c.weapons);
        EXPECT_EQ(s.currentRow, kUpgradeWeaponRow);
        EXPECT_TRUE(GetUpgradeWindows().IsShown(kUpgradeWinWeapons));
        // Sorted by power ascending.
        EXPECT_LT(s.weapons[0].power, s.weapons[static_cast<size_t>(c.weapons - 1)].power);
        unit->robot->weapons = savedTable;
    }

    // Down on the last page leaves to row 0; Up on page 0 to row 4.
    LendWeapons(7, -1);
    SetupUpgradeScene(unit, nullptr, true);
    UpgradeSceneState& s = GetUpgradeSceneState();
    Frame(kActionDown);
    EXPECT_EQ(s.weaponPage, 1);
    Frame(kActionDown);
    EXPECT_EQ(s.currentRow, 0);
    EXPECT_EQ(Current(), kUpgradeWinStatRows);
    EXPECT_FALSE(GetUpgradeWindows().IsShown(kUpgradeWinWeapons));
    Frame(kActionUp);  // row 0 wraps to the weapon row, page 0
    EXPECT_EQ(s.currentRow, kUpgradeWeaponRow);
    EXPECT_EQ(s.weaponPage, 0);
    Frame(kActionUp);
    EXPECT_EQ(s.currentRow, 4);
    unit->robot->weapons = savedTable;

    // A weapon of kind 2 blocks the weapon row: asked to start there, the scene starts on row 0, and the rows
    // wrap over 0..4.
    LendWeapons(3, 1);
    SetupUpgradeScene(unit, nullptr, true);
    EXPECT_EQ(s.weaponUpgradeBlocked, 1);
    EXPECT_EQ(s.currentRow, 0);
    EXPECT_EQ(Current(), kUpgradeWinStatRows);
    Frame(kActionUp);
    EXPECT_EQ(s.currentRow, 4);
    Frame(kActionDown);
    EXPECT_EQ(s.currentRow, 0);
}

TEST_F(UpgradeSceneTest, PayingForThePendingRowsOrRefusing) {
    SetupUpgradeScene(unit, nullptr, false);
    UpgradeSceneState& s = GetUpgradeSceneState();
    Frame(kActionRight);
    Frame(kActionRight);  // HP 0 -> 2: 600
    Sounds();
    GetGameProgress().money = 599;
    Frame(kActionOk);
    EXPECT_EQ(Sounds(), std::vector<int>{6});
    EXPECT_EQ(GetUnitUpgradeLevel(unit, 0), 0);
    EXPECT_EQ(GetGameProgress().money, 599);
    EXPECT_EQ(s.pendingCost, 600);

    // Money above the cap is compared as 99,999,999 and still pays.
    GetGameProgress().money = 150000000;
    Frame(kActionOk);
    EXPECT_EQ(Sounds(), std::vector<int>{72});
    EXPECT_EQ(GetUnitUpgradeLevel(unit, 0), 2);
    EXPECT_EQ(GetGameProgress().money, 150000000 - 600);
    EXPECT_EQ(s.pendingCost, 0);
    EXPECT_EQ(s.targets[0], 2);

    // Nothing pending and no choice to make: refused.
    Frame(kActionOk);
    EXPECT_EQ(Sounds(), std::vector<int>{6});
}

TEST_F(UpgradeSceneTest, CancelDropsThePendingTargetsThenLeaves) {
    SetLevels({1, 2, 0, 0, 0, 0});
    SetupUpgradeScene(unit, nullptr, false);
    UpgradeSceneState& s = GetUpgradeSceneState();
    Frame(kActionRight);
    Frame(kActionDown);
    Frame(kActionRight);
    ASSERT_GT(s.pendingCost, 0);
    EXPECT_EQ(Frame(kActionCancel), 0);
    EXPECT_EQ(s.pendingCost, 0);
    EXPECT_EQ(s.targets[0], 1);
    EXPECT_EQ(s.targets[1], 2);
    EXPECT_EQ(Frame(kActionCancel), -2);
}

TEST_F(UpgradeSceneTest, TheListChangesUnitsOnlyWithNothingPending) {
    Coordinator* other = world.MakeUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoFixedPilotId);
    ASSERT_NE(other, nullptr);
    CoordinatorListMng list;
    list.Append(unit);
    list.Append(other);
    SetupUpgradeScene(unit, &list, false);
    Frame(kActionNext);
    EXPECT_EQ(GetUpgradeSceneUnit(), other);
    EXPECT_EQ(Sounds(), std::vector<int>{5});
    Frame(kActionNext);  // wraps to the first
    EXPECT_EQ(GetUpgradeSceneUnit(), unit);
    Frame(kActionPrevious);  // wraps to the last
    EXPECT_EQ(GetUpgradeSceneUnit(), other);
    // With a target pending the list stays.
    Frame(kActionRight);
    Sounds();
    Frame(kActionNext);
    EXPECT_EQ(GetUpgradeSceneUnit(), other);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_GT(GetUpgradeSceneState().pendingCost, 0);
}

TEST_F(UpgradeSceneTest, AJumpToTenShowsTheCustomBonusNoticeBeforeTheChoice) {
    SetLevels({4, 4, 4, 4, 4, 0});
    SetupUpgradeScene(unit, nullptr, false);
    UpgradeSceneState& s = GetUpgradeSceneState();
    for (int32_t row = 0; row < 5; ++row) s.targets[static_cast<size_t>(row)] = 10;
    ComputePendingUpgradeCost();
    GetGameProgress().money = 1000000;
    Sounds();
    Frame(kActionOk);
    const std::vector<int> sounds = Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 11), sounds.end());
    EXPECT_EQ(Current(), kUpgradeWinCustomNotice);
    EXPECT_TRUE(GetUpgradeWindows().IsShown(kUpgradeWinBonusFull));
    // The notice closes; with no award notices waiting the choice takes the input.
    Frame(kActionOk);
    EXPECT_EQ(Current(), kUpgradeWinAwardWait);
    Frame(-1);
    EXPECT_EQ(Current(), kUpgradeWinBonusFull);
    EXPECT_EQ(s.bonusRow, 0);
    EXPECT_EQ(s.bonusColumn, 0);

    // A robot already at 10 without its choice gets it from Ok with nothing pending.
    SetupUpgradeScene(unit, nullptr, false);
    Sounds();
    Frame(kActionOk);
    EXPECT_EQ(Sounds(), std::vector<int>{72});
    EXPECT_EQ(Current(), kUpgradeWinBonusFull);
}

TEST_F(UpgradeSceneTest, TwoFamiliesCannotChooseTheAirOrSpaceBonus) {
    for (const auto& [family, disabled] : {std::pair{0x2850, true}, std::pair{0x0580, true}, std::pair{0x0110, false}}) {
        unit->robot->definition->robotId = family << 16 | 0x001A;
        SetLevels({10, 10, 10, 10, 10, 0});
        SetupUpgradeScene(unit, nullptr, false);
        for (int32_t cell = 0; cell < kFullCustomBonusCells; ++cell) {
            const bool airOrSpace = cell == 0 || cell == 5;
            EXPECT_EQ(GetFullCustomBonusRow(cell)->disabled != 0, disabled && airOrSpace) << family << " cell " << cell;
        }
        Frame(kActionOk);  // the choice
        ASSERT_EQ(Current(), kUpgradeWinBonusFull);
        Sounds();
        Frame(kActionOk);  // cell 0, air
        if (disabled) {
            EXPECT_EQ(Sounds(), std::vector<int>{6});
            EXPECT_EQ(Current(), kUpgradeWinBonusFull);
        } else {
            EXPECT_EQ(Sounds(), std::vector<int>{18});
            EXPECT_EQ(Current(), kUpgradeWinQuestion);
        }
    }
}

TEST_F(UpgradeSceneTest, YesToTheQuestionSetsTheBonusOfTheCell) {
    SetLevels({10, 10, 10, 10, 10, 0});
    SetupUpgradeScene(unit, nullptr, false);
    UpgradeSceneState& s = GetUpgradeSceneState();
    Frame(kActionOk);
    ASSERT_EQ(Current(), kUpgradeWinBonusFull);
    // Right moves to column 1 (cell 4 = row 0 + 4 x 1): the water bonus, id 3.
    Frame(kActionRight);
    EXPECT_EQ(s.bonusColumn, 1);
    Frame(kActionUp);  // rows wrap: 0 -> 3
    EXPECT_EQ(s.bonusRow, 3);
    Frame(kActionDown);
    EXPECT_EQ(s.bonusRow, 0);
    Frame(kActionOk);
    ASSERT_EQ(Current(), kUpgradeWinQuestion);
    Sounds();
    // Cancel on the question goes back to the grid without a choice.
    Press(kActionCancel);
    SetFunctionQuestionInput();
    Press(-1);
    EXPECT_EQ(Current(), kUpgradeWinBonusFull);
    EXPECT_EQ(GetCustomBonus(unit->robot), 0);
    Frame(kActionOk);
    ASSERT_EQ(Current(), kUpgradeWinQuestion);
    Sounds();
    Press(kActionOk);
    SetFunctionQuestionInput();
    Press(-1);
    EXPECT_EQ(GetCustomBonus(unit->robot), 3);
    EXPECT_EQ(Current(), kUpgradeWinStatRows);
    const std::vector<int> sounds = Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 25), sounds.end());
}

TEST_F(UpgradeSceneTest, TheBonusTextEntryOfARobot) {
    EXPECT_EQ(GetFullCustomBonusTextIndex(nullptr), 10);
    EXPECT_EQ(GetFullCustomBonusTextIndex(unit->robot), 0);
    SetLevels({10, 10, 10, 10, 10, 0});
    EXPECT_EQ(GetFullCustomBonusTextIndex(unit->robot), 9);
    data->upgrades[3] = static_cast<uint8_t>((data->upgrades[3] & 0xF0) | 6);
    EXPECT_EQ(GetFullCustomBonusTextIndex(unit->robot), 6);
    EXPECT_STREQ(FullCustomBonusTextTable[6].nameKey, "FCB_N_Range");
    // The status pages show that entry's name text; nothing while the scene texts lack it.
    EXPECT_STREQ(GetRobotBonusText(unit->robot), "");
    testsupport::SetSceneTexts(std::vector<contentkit::TextBlockEntry>{{"FCB_N_Range", {"Longer reach"}, {}},
                                                                       {"FCB_N_Disable", {"No robot"}, {}}});
    EXPECT_STREQ(GetRobotBonusText(unit->robot), "Longer reach");
    EXPECT_STREQ(GetRobotBonusText(nullptr), "No robot");
    data->upgrades[3] = static_cast<uint8_t>((data->upgrades[3] & 0xF0) | 14);
    EXPECT_EQ(GetFullCustomBonusTextIndex(unit->robot), 10);
    testsupport::SetSceneTexts({});
}

}  // namespace
