// The intermission's top menu walked on the demo content with scripted input: the first stage cleared into the top
// scene, then every item of the menu chosen and left again with Cancel (the pilot, robot, upgrade and parts lists,
// the skill-route window, the unit search, the save layer's three items, the factory's buying, selling and crystal
// entries, the system sub-menu's settings and library windows, the combat records), a crystal option bought with the
// chips the stage won, and the way out to the next scenario (main-sequence state 49). The menu's steady frames allocate nothing. The items that work on the army
// (training, sub-orders, equipment change, transfer) are refused: this walk clears the first stage without forming
// the army (squads of kind 4), and the menu disables them by the army's counts.
#include "campaign/intermission/intermission_walk.h"

#include "base/main_sequence_services.h"
#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "base/memory.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "intermission/topmenu/im_unit_lists.h"
#include "intermission/topmenu/top_scene.h"
#include "support/scripted_services.h"
#include "unitdev/rules/tac_customise.h"
#include "unitdev/training/crystal_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace campaign {
namespace {

constexpr int32_t kCombatRecordWindow = 6;

struct ItemCase {
    int32_t item;
    int32_t phase;  // the phase the item's Ok enters; the menu (18) for a refused item
};

class MenuWalkTest : public IntermissionFixture {
protected:
    // Entry `entry` of a sub-menu item; the phase it reached.
    int32_t ChooseSubMenuEntry(int32_t item, int32_t entry) {
        EXPECT_TRUE(MoveMenuCursorTo(item)) << "item " << item;
        PressFor(kActionBitOk, 20);
        for (int32_t e = 0; e < entry; ++e) PressFor(kActionBitDown, 4);
        PressFor(kActionBitOk, 60);
        return ImTopScene::State().currentPhase;
    }
};

TEST_F(MenuWalkTest, EveryItemOpensAndReturnsAndTheWayOutLeadsToTheNextScenario) {
    ASSERT_NO_FATAL_FAILURE(ReachFirstPlayerPhase());
    ASSERT_NO_FATAL_FAILURE(ClearFirstStageToTopScene());
    ASSERT_NO_FATAL_FAILURE(SettleAtMenu());

    // The menu's steady frames.
    const uint64_t before = CountHeapAllocations();
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(CountHeapAllocations() - before, 0u) << "the menu allocates in its steady frames";

    // The army holds nobody (the stage was cleared without forming it): its items are refused and the menu stays.
    CoordinatorListMng army;
    EXPECT_FALSE(CollectArmyUnits(army));
    const ItemCase items[] = {{0, 0},   {1, kImPhaseMenu}, {2, 2},   {4, kImPhaseMenu}, {5, 5},   {6, 6},   {7, 7},
                              {8, kImPhaseMenu}, {9, kImPhaseMenu}, {10, 10}, {12, 12}, {13, 13}, {14, 14}};
    for (const ItemCase& c : items) {
        EXPECT_EQ(ChooseTopItem(c.item), c.phase) << "item " << c.item;
        EXPECT_TRUE(BackToMenu()) << "item " << c.item << " was not left, phase " << ImTopScene::State().currentPhase;
    }
    // The factory: buying (its opening events, then the shop), selling (a part is in stock), the crystals; the
    // system sub-menu: the settings and the library windows.
    const ItemCase factory[] = {{0, 23}, {1, 24}, {2, kImPhaseCrystal}};
    for (const ItemCase& c : factory) {
        EXPECT_EQ(ChooseSubMenuEntry(kItemFactoryMenu, c.item), c.phase) << "factory entry " << c.item;
        EXPECT_TRUE(BackToMenu()) << "factory entry " << c.item << " was not left";
    }
    // The crystals again: the first tier's first option bought with the chips the stage won (Ok on the cursor's
    // option, Ok on the question's "yes"); it is obtained, its 400 TacP are taken and the next tier is the buyable one.
    ASSERT_EQ(GetTacStage(), 0);
    const int32_t chipsBefore = GetChips();
    ASSERT_GE(chipsBefore, 400) << "the stage's clear does not pay for the first tier";
    ASSERT_EQ(ChooseSubMenuEntry(kItemFactoryMenu, 2), kImPhaseCrystal);
    ASSERT_TRUE(RunUntil([] { return EffectBackdrop::IsSteady() && GetCrystalSceneState().inputLock == 0; },
                         kImStepLimit))
        << "the crystal scene never took the input";
    ASSERT_EQ(GetCrystalWindows().Current(), kCrystalWindow);
    EXPECT_EQ(GetCrystalSceneState().cursor.Position(), 0);
    PressFor(kActionBitOk, 20);
    ASSERT_TRUE(GetCrystalWindows().IsShown(kCrystalQuestion4Window)) << "no purchase question";
    PressFor(kActionBitOk, 20);
    EXPECT_TRUE(RunUntil([] { return GetCrystalWindows().Current() == kCrystalWindow; }, kImStepLimit))
        << "the purchase did not hand back to the crystal window";
    EXPECT_EQ(GetTacState().obtained[1], 1);
    EXPECT_EQ(GetChips(), chipsBefore - 400);
    EXPECT_EQ(GetTacStage(), 1);
    EXPECT_TRUE(BackToMenu()) << "the crystal scene was not left after the purchase";
    const ItemCase system[] = {{0, kImPhaseSystemFirst}, {1, kImPhaseSystemFirst + 1}};
    for (const ItemCase& c : system) {
        EXPECT_EQ(ChooseSubMenuEntry(kItemSystemMenu, c.item), c.phase) << "system entry " << c.item;
        EXPECT_TRUE(BackToMenu()) << "system entry " << c.item << " was not left";
    }
    // The combat records from the menu's key.
    PressFor(kActionHelp, 20);
    EXPECT_EQ(ImTopScene::State().windows.Current(), kCombatRecordWindow);
    EXPECT_TRUE(BackToMenu()) << "the combat records were not left";

    // The way out: Cancel puts the cursor on the last item, Ok leaves for the next scenario.
    PressFor(kActionBitCancel, 4);
    testsupport::Trigger(kActionBitOk);
    std::vector<MainSeq> states;
    ASSERT_TRUE(RunUntil([] { return GetMainSequence() == kSeqMapLoop; }, kImStepLimit, &states))
        << "the intermission was not left";
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[1], kSeqNextScenarioStart);
}

}  // namespace
}  // namespace campaign
