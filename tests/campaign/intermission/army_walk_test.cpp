// The intermission's top menu walked over the army the first stage's own clear event forms (the hero's unit, the
// carrier with the operator, the spare frame without pilot and the cadet in his own robot): the top units, a
// sub-order run, the pilot list to the status screen and back, the training list to the skill program, a part
// equipped from the parts list, the unit search from its grid through its result list to the status screen and back
// to the menu, and a pilot transfer (the cadet onto the spare frame). The lists hold the hero's unit too (his
// Vanguard and his pilot are the player's fixed ones); the units are found by their rows.
#include "campaign/intermission/intermission_walk.h"

#include "base/main_sequence_services.h"
#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/records/master_rows.h"
#include "data/records/unit_objects.h"
#include "intermission/topmenu/im_unit_lists.h"
#include "intermission/topmenu/top_scene.h"
#include "rules/parts/parts_stock.h"
#include "ui/task_manager.h"
#include "rules/parts/part_slots.h"
#include "unitdev/scenes/parts_scene.h"
#include "unitdev/scenes/pilot_transfer.h"
#include "unitdev/search/search_items.h"
#include "unitdev/search/unit_search_task.h"
#include "unitdev/status/status_screen.h"
#include "unitdev/topmenu/sub_order.h"
#include "unitdev/topmenu/top_phases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace campaign {
namespace {

using vela::mt::Coordinator;

constexpr int32_t kItemPilotList = 0;
constexpr int32_t kItemTraining = 1;
constexpr int32_t kItemSubOrder = 4;
constexpr int32_t kItemPartsList = 7;
constexpr int32_t kItemEquipChange = 8;
constexpr int32_t kItemTransfer = 9;
constexpr int32_t kItemSearch = 10;

class ArmyWalkTest : public IntermissionFixture {
protected:
    static int32_t Phase() { return ImTopScene::State().currentPhase; }
    static KZT_UITask* AuxTask(int kind) { return GetAuxTaskMng().FindTaskByKind(kind); }
    // The list's cursor moved down from its first row to the unit's; false when the list does not hold it.
    bool MoveListCursorTo(const Coordinator* unit) {
        const int32_t row = ImTopList1().IndexOf(unit);
        if (row < 0 || row >= ImTopList1().Count()) return false;
        for (int32_t i = 0; i < row; ++i) PressFor(kActionDown, 6);
        return true;
    }
    // The army's unit of the robot id (and the pilot id unless -2).
    static Coordinator* ArmyUnit(int32_t robotId, int32_t pilotId = -2) {
        CoordinatorListMng army;
        CollectArmyUnits(army);
        for (int32_t i = 0; i < army.Count(); ++i) {
            auto* unit = static_cast<Coordinator*>(army.GetAt(i));
            if (Coordinator::GetRobotId(unit) == robotId && (pilotId == -2 || Coordinator::GetPilotId(unit) == pilotId)) {
                return unit;
            }
        }
        return nullptr;
    }
    static Coordinator* OperatorsUnit() { return ArmyUnit(contentkit::kDemoCarrierRobotId, contentkit::kDemoFixedPilotId); }
};

TEST_F(ArmyWalkTest, TheArmysUnitGoesThroughTheListsScenesAndSearchAndBackToTheMenu) {
    ASSERT_NO_FATAL_FAILURE(ReachFirstPlayerPhase());
    ASSERT_NO_FATAL_FAILURE(ClearFirstStageToTopScene(true));
    ASSERT_NO_FATAL_FAILURE(SettleAtMenu());
    Coordinator* operatorUnit = OperatorsUnit();
    ASSERT_NE(operatorUnit, nullptr) << "the army has no operator's unit";

    // The top units: the player's pilots of the main list (the hero, the gunner, the loader who rides his Bulwark,
    // the operator and the cadet).
    TopUnit top[9];
    const int32_t count = PickTopUnits(top);
    std::vector<int32_t> topPilots;
    for (int32_t i = 0; i < count; ++i) topPilots.push_back(top[i].pilot->definition->pilotId);
    std::sort(topPilots.begin(), topPilots.end());
    std::vector<int32_t> expected{contentkit::kDemoHeroinePilotId, contentkit::kDemoFixedPilotId,
                                  contentkit::kDemoPairPilotId, contentkit::kDemoLoaderPilotId,
                                  contentkit::kDemoCadetPilotId};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(topPilots, expected);

    // No unit of the army may change equipment: that item stays refused.
    EXPECT_EQ(ChooseTopItem(kItemEquipChange), kImPhaseMenu);

    // The sub-orders: the automatic fill sends the operator and the cadet (the gunner sortied), the run item (above
    // the first kind) runs them, and the award notices close on Ok.
    ASSERT_EQ(ChooseTopItem(kItemSubOrder), kPhaseSubOrder);
    PressFor(kActionSuborderFill, 10);
    const int32_t order = FirstPendingSubOrderKind();
    ASSERT_GE(order, 0) << "the fill sent nobody";
    const SubOrderSlot sent = GetSubOrderState().slots[order][0];
    ASSERT_EQ(sent.unit, operatorUnit);
    ASSERT_NE(sent.byte, nullptr);
    EXPECT_EQ(*sent.byte & kSubOrderRewarded, 0);
    Coordinator* cadetUnit = ArmyUnit(contentkit::kDemoCadetRobotId, contentkit::kDemoCadetPilotId);
    ASSERT_NE(cadetUnit, nullptr) << "the army has no cadet's unit";
    EXPECT_EQ(GetSubOrderState().slots[order][1].unit, cadetUnit);
    const int32_t moneyBefore = GetGameProgress().money;
    PressFor(kActionUp, 6);
    ASSERT_EQ(GetSubOrderState().kind, kSubOrderRunItem);
    PressFor(kActionBitOk, 20);
    ASSERT_TRUE(GetSubOrderWindows().IsShown(kSubOrderWinRunAll)) << "no run question";
    PressFor(kActionBitOk, 20);
    EXPECT_EQ(FirstPendingSubOrderKind(), -1);
    EXPECT_NE(*sent.byte & kSubOrderRewarded, 0) << "the operator's sub-order was not run";
    // The fill put both on the money order; its early reward (the scenario's number is below 40) is 5000 each.
    EXPECT_EQ(order, 3);
    EXPECT_EQ(GetGameProgress().money, moneyBefore + 2 * 5000);
    ASSERT_TRUE(BackToMenu());

    // The pilot list's row opens the status screen on the operator's unit; Cancel goes back to the list.
    ASSERT_EQ(ChooseTopItem(kItemPilotList), kPhasePilotList);
    ASSERT_TRUE(MoveListCursorTo(operatorUnit));
    PressFor(kActionBitOk, 30);
    EXPECT_EQ(Phase(), kPhaseStatusFromList);
    EXPECT_EQ(GetStatusScreenState().shown, operatorUnit);
    PressFor(kActionBitCancel, 30);
    EXPECT_EQ(Phase(), kPhasePilotList) << "the status screen did not hand back to the pilot list";
    ASSERT_TRUE(BackToMenu());

    // The training list's row opens the skill program.
    ASSERT_EQ(ChooseTopItem(kItemTraining), kPhaseTrainingList);
    PressFor(kActionBitOk, 30);
    EXPECT_EQ(Phase(), kPhaseSkillProgram);
    ASSERT_TRUE(BackToMenu());

    // The parts list's row opens the parts scene on the carrier; its first slot, then the part in stock, equips it.
    int32_t kind = -1;
    for (int32_t k = 0; k < kPartStockKinds && kind < 0; ++k) {
        if (GetFreePartCount(k) > 0) kind = k;
    }
    ASSERT_GE(kind, 0) << "no part in stock";
    const int32_t freeBefore = GetFreePartCount(kind);
    ASSERT_EQ(ChooseTopItem(kItemPartsList), kPhasePartsList);
    ASSERT_TRUE(MoveListCursorTo(operatorUnit));
    PressFor(kActionBitOk, 30);
    ASSERT_EQ(Phase(), kPhasePartsScene);
    EXPECT_EQ(GetPartsSceneState().currentUnit, operatorUnit);
    PressFor(kActionBitOk, 20);
    ASSERT_EQ(GetPartsSceneState().mode, kPartsModeList);
    const PartsSceneState& parts = GetPartsSceneState();
    const auto* row = std::find(parts.partList.begin(), parts.partList.begin() + parts.partListLength, kind);
    ASSERT_NE(row, parts.partList.begin() + parts.partListLength) << "part " << kind << " is not listed";
    for (auto i = parts.partList.begin(); i != row; ++i) PressFor(kActionDown, 6);
    PressFor(kActionBitOk, 20);
    EXPECT_EQ(GetFreePartCount(kind), freeBefore - 1);
    EXPECT_EQ(FindUnitPartSlot(operatorUnit, kind, -1, false), 0) << "the part is not in the first slot";
    ASSERT_TRUE(BackToMenu());

    // The transfer. Its robot list holds the army's units that may sortie, in the army's order: the hero's Vanguard
    // and the gunner's Bulwark (the map clear let their group records go), the carrier, the spare frame and the
    // cadet's robot; the Shift's forms are left out by the mask. Of their pilots only the cadet carries the class of
    // the carrier and of the spare frame (2); none carries his own robot's, nor the Bulwark's (1), and the Vanguard
    // (class 0) takes no other pilot.
    Coordinator* spareUnit = ArmyUnit(contentkit::kDemoThemeRobotA);
    ASSERT_NE(spareUnit, nullptr) << "the army has no spare frame";
    Coordinator* heroUnit = ArmyUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoHeroinePilotId);
    Coordinator* gunnerUnit = ArmyUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoPairPilotId);
    ASSERT_NE(heroUnit, nullptr) << "the army has no hero's unit";
    ASSERT_NE(gunnerUnit, nullptr) << "the army has no gunner's unit";
    ASSERT_EQ(ChooseTopItem(kItemTransfer), kPhaseTransfer);
    const PilotTransferState& transfer = GetPilotTransferState();
    const auto listed = [] {
        std::vector<Coordinator*> units;
        for (int32_t i = 0; i < ImTopList1().Count(); ++i) {
            units.push_back(static_cast<Coordinator*>(ImTopList1().GetAt(i)));
        }
        return units;
    };
    ASSERT_EQ(listed(), (std::vector<Coordinator*>{heroUnit, gunnerUnit, operatorUnit, spareUnit, cadetUnit}));
    EXPECT_FALSE(HasTransferCandidates(heroUnit->robot));
    EXPECT_FALSE(HasTransferCandidates(gunnerUnit->robot));
    EXPECT_TRUE(HasTransferCandidates(operatorUnit->robot));
    EXPECT_TRUE(HasTransferCandidates(spareUnit->robot));
    EXPECT_FALSE(HasTransferCandidates(cadetUnit->robot));
    // The cadet's robot is refused (a notice that Ok closes); the spare frame, the row above, lists the cadet alone.
    ASSERT_TRUE(MoveListCursorTo(cadetUnit));
    PressFor(kActionBitOk, 20);
    EXPECT_EQ(transfer.state, kTransferRobotRefused);
    PressFor(kActionBitOk, 20);
    ASSERT_EQ(transfer.state, kTransferChoosingRobot);
    PressFor(kActionUp, 6);
    PressFor(kActionBitOk, 20);
    ASSERT_EQ(transfer.state, kTransferChoosingPilot) << "the spare frame was refused";
    ASSERT_EQ(transfer.pilotList.Count(), 1);
    EXPECT_EQ(transfer.pilotList.GetAt(0), cadetUnit);
    // Ok previews the exchange; the confirmation's Ok keeps it: the spare frame flies with the cadet, his robot stands
    // without pilot in his squad, and the robot list is built again over the same five units.
    PressFor(kActionBitOk, 20);
    ASSERT_EQ(transfer.state, kTransferConfirming);
    EXPECT_EQ(Coordinator::GetPilotId(spareUnit), contentkit::kDemoCadetPilotId) << "no preview";
    PressFor(kActionBitOk, 20);
    EXPECT_EQ(transfer.state, kTransferChoosingRobot);
    EXPECT_EQ(Coordinator::GetPilotId(spareUnit), contentkit::kDemoCadetPilotId);
    EXPECT_EQ(Coordinator::GetRobotId(spareUnit), contentkit::kDemoThemeRobotA);
    EXPECT_EQ(Coordinator::GetPilotId(cadetUnit), -1);
    EXPECT_EQ(Coordinator::GetRobotId(cadetUnit), contentkit::kDemoCadetRobotId);
    EXPECT_EQ(Coordinator::GetPilotId(operatorUnit), contentkit::kDemoFixedPilotId) << "the carrier changed hands";
    EXPECT_EQ(listed(), (std::vector<Coordinator*>{heroUnit, gunnerUnit, operatorUnit, spareUnit, cadetUnit}));
    // The flags after: none. The cadet's robot and the spare frame have no pilot of their class besides their own,
    // and the carrier may not take the cadet from the spare frame: that robot is one of a form pair, which belongs to
    // no group and which the shape-change state holder never keeps as a current form, and a pilot in such a robot
    // boards nothing.
    EXPECT_FALSE(HasTransferCandidates(operatorUnit->robot));
    EXPECT_FALSE(HasTransferCandidates(spareUnit->robot));
    EXPECT_FALSE(HasTransferCandidates(cadetUnit->robot));
    ASSERT_TRUE(BackToMenu());

    // The search: the grid over the army's pilots; the cursor to the first command somebody has, Ok lists the
    // units that have it, Ok on the row opens the status screen; Cancel goes back to the grid and to the menu.
    ASSERT_EQ(ChooseTopItem(kItemSearch), kPhaseSearch);
    auto* grid = static_cast<KZT_UIT_SearchMain*>(AuxTask(kSearchMainTaskKind));
    ASSERT_NE(grid, nullptr) << "the search item opened no grid";
    EXPECT_EQ(grid->session.category, kSearchSpirits);
    const SearchCategoryRow* spirits = FindSearchCategoryRow(kSearchSpirits);
    int32_t item = -1;
    for (int32_t i = 0; i < static_cast<int32_t>(kSearchSpiritIds.size()) && item < 0; ++i) {
        if ((grid->session.flags[kSearchSpirits][static_cast<size_t>(i)] & kSearchItemStateMask) == 0) item = i;
    }
    ASSERT_GE(item, 0) << "no command of the army's pilots in the grid";
    for (int32_t c = 0; c < item / spirits->itemsPerColumn; ++c) PressFor(kActionRight, 6);
    for (int32_t r = 0; r < item % spirits->itemsPerColumn; ++r) PressFor(kActionDown, 6);
    ASSERT_EQ(grid->session.currentItem[kSearchSpirits], item);
    PressFor(kActionBitOk, 30);
    ASSERT_NE(AuxTask(kSearchResultTaskKind), nullptr) << "no result list";
    ASSERT_GT(ImTopList1().Count(), 0) << "the results hold no unit";
    PressFor(kActionBitOk, 30);
    EXPECT_EQ(Phase(), kPhaseStatusFromList);
    EXPECT_EQ(GetStatusScreenState().shown, ImTopList1().GetAt(0)) << "not the first result's unit";
    PressFor(kActionBitCancel, 30);
    EXPECT_EQ(Phase(), kPhaseSearch) << "the status screen did not hand back to the search";
    ASSERT_TRUE(BackToMenu());
    EXPECT_EQ(AuxTask(kSearchMainTaskKind), nullptr);
}

}  // namespace
}  // namespace campaign
