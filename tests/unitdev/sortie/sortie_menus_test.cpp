// The sortie menus: the sortie command menu's items as the flow reads them and its launch-hint flag, the prepare
// menu's items opening intermission screens with both menus hidden until the screen ends, the mothership menu's two
// scenes, refused items and the pointer.
#include <gtest/gtest.h>

#include <span>

#include "app/input/input_manager.h"
#include "intermission/topmenu/top_scene.h"
#include "rules/parts/parts_stock.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/menus/menu_fixture.h"
#include "rules/parts/part_slots.h"
#include "unitdev/sortie/sortie_menus.h"

namespace {

using namespace dialoginput;

int32_t g_screenFrames = 0;
int32_t CountScreenFrame() {
    ++g_screenFrames;
    return 0;
}
// A table whose parts row (7) has a screen; every other row is refused.
std::array<ImTopPhaseRow, kImTopPhaseCount> ScreenRows() {
    std::array<ImTopPhaseRow, kImTopPhaseCount> rows{};
    rows[7].frame = CountScreenFrame;
    return rows;
}

class SortieMenusTest : public menutest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        g_screenFrames = 0;
        ResetPartStock();
        AddPartStock(1, 1);  // the intermission offers its parts screen
        OpenSortieCommandMenu(3);
        Cues();
    }
    void TearDown() override {
        SetImTopPhaseTableForTest({});
        ImTopScene::ResetAll();
        GetSortieCommandMenu().ClearStateFlags(0xFFFF);
        GetSortiePrepareMenu().ClearStateFlags(0xFFFF);
        SetMouseInputEnabled(true);  // a prepare screen turns the pointer off for the frame it opens in
        ResetPartStock();
        MenuFixture::TearDown();
    }
    // One frame of a step, then the input is gone.
    template <class Step>
    static int32_t Frame(Step step) {
        const int32_t result = step();
        ClearInput();
        return result;
    }
};

TEST_F(SortieMenusTest, TheSortieMenuOpensActiveAndMapsItsItemsForTheFlow) {
    const KZT_SortieCommandMenu& menu = GetSortieCommandMenu();
    EXPECT_EQ(menu.menuRow, kSortieMenuRow);
    EXPECT_EQ(menu.slotCount, 3);
    EXPECT_EQ(menu.filledCount, 0);
    EXPECT_EQ(menu.keepPulse, 1) << "the launch hint is on";
    EXPECT_EQ(menu.visibleRows, 5);
    EXPECT_EQ(Frame(StepSortieCommandMenu), -1);
    Press(kCancel);
    EXPECT_EQ(Frame(StepSortieCommandMenu), -1) << "the sortie menu cannot be cancelled";
    for (int32_t row = 0; row < 5; ++row) {
        OpenSortieCommandMenu(3);
        GetSortieCommandMenu().cursor = row;
        Press(kOk);
        EXPECT_EQ(Frame(StepSortieCommandMenu), 4 + row) << "row " << row;
        EXPECT_EQ(GetSortieCommandMenu().keepPulse, row == 1 ? 0 : 1) << "Prepare clears the launch hint";
    }
    EXPECT_EQ(Cues().back(), kCueDecide);
    GetSortieCommandMenu().SetStateFlags(kSortieWindowHidden);
    Press(kOk);
    EXPECT_EQ(Frame(StepSortieCommandMenu), -1) << "hidden";
    SetSortieFilledCount(2);
    EXPECT_EQ(GetSortieCommandMenu().filledCount, 2);
}

TEST_F(SortieMenusTest, APrepareItemRunsItsScreenWithBothMenusHiddenUntilItEnds) {
    const auto rows = ScreenRows();
    SetImTopPhaseTableForTest(rows);
    OpenSortiePrepareMenu();
    ASSERT_TRUE(IsImTopEntered());
    KZT_CommandMenuMng& prepare = GetSortiePrepareMenu();
    EXPECT_EQ(prepare.menuRow, kPreparationMenuRow);
    EXPECT_EQ(prepare.visibleRows, 7);

    prepare.cursor = 3;  // upgrade: the top scene has no screen for row 6
    Press(kOk);
    EXPECT_EQ(Frame(StepSortiePrepareMenu), -1);
    EXPECT_EQ(GetSortieSubMenuState().stepState, kSubMenuChoosing) << "refused: the menu stays";
    EXPECT_EQ(prepare.stateFlags & kSortieWindowHidden, 0);

    prepare.cursor = 0;  // parts: row 7
    Press(kOk);
    EXPECT_EQ(Frame(StepSortiePrepareMenu), -1);
    EXPECT_EQ(GetSortieSubMenuState().stepState, 7);
    EXPECT_NE(prepare.stateFlags & kSortieWindowHidden, 0);
    EXPECT_NE(GetSortieCommandMenu().stateFlags & kSortieWindowHidden, 0);
    EXPECT_EQ(Frame(StepSortiePrepareMenu), -1);
    EXPECT_GT(g_screenFrames, 0) << "the screen runs";
    Press(kCancel);  // the screen's way out with an empty history
    EXPECT_EQ(Frame(StepSortiePrepareMenu), -1);
    EXPECT_EQ(GetSortieSubMenuState().stepState, kSubMenuScreenEnded);
    EXPECT_EQ(Frame(StepSortiePrepareMenu), -1);
    EXPECT_EQ(GetSortieSubMenuState().stepState, kSubMenuChoosing);
    EXPECT_EQ(prepare.stateFlags & kSortieWindowHidden, 0) << "both shown again";
    EXPECT_EQ(GetSortieCommandMenu().stateFlags & kSortieWindowHidden, 0);

    GetSortieCommandMenu().keepPulse = 0;
    Cues();
    Press(kCancel);
    EXPECT_EQ(Frame(StepSortiePrepareMenu), -2);
    EXPECT_EQ(GetSortieCommandMenu().keepPulse, 1) << "leaving the prepare menu turns the launch hint on";
    EXPECT_EQ(Cues(), std::vector<int>{kCueCancel});
}

TEST_F(SortieMenusTest, GreyedItemsAreRefusedAndAClickChoosesOnlyTheCursorRow) {
    // Without a part in stock the intermission disables its parts screen.
    ResetPartStock();
    ResetImTopScene();
    OpenSortieCommandMenu(3);
    OpenSortiePrepareMenu();
    KZT_CommandMenuMng& prepare = GetSortiePrepareMenu();
    EXPECT_TRUE(prepare.IsGreyed(0));
    Press(kOk);
    EXPECT_EQ(Frame(HandleSortieSubMenuInput), -1);
    EXPECT_EQ(Cues(), std::vector<int>{kCueRefuse});

    // Rows 0.1 high from -0.5, the hit box from x -0.5 to 0.5.
    prepare.hitLeft = -0.5f;
    prepare.hitWidth = 1.0f;
    prepare.hitTop = -0.5f;
    prepare.rowPitch = 0.1f;
    prepare.hitRowHeight = 0.1f;
    prepare.cursor = 4;  // skill route
    const float row5 = (1.0f + (-0.5f + 5 * 0.1f + 0.05f)) * 540.0f;  // the middle of visible row 5
    Point(960.0f, row5, true);
    EXPECT_EQ(Frame(HandleSortieSubMenuInput), -1) << "a click on another row does not choose";
    EXPECT_EQ(prepare.cursor, 4) << "nor move the cursor";
    Point(960.0f, row5, false);
    EXPECT_EQ(Frame(HandleSortieSubMenuInput), -1);
    EXPECT_EQ(prepare.cursor, 5) << "moving the pointer does";
    EXPECT_EQ(Cues(), std::vector<int>{kCueCursor});
    Point(960.0f, row5, true);
    EXPECT_EQ(Frame(HandleSortieSubMenuInput), 5) << "skill program: value 6 less 1";
    EXPECT_EQ(Cues(), std::vector<int>{kCueDecide});
    Press(kUp);
    prepare.cursor = 0;
    EXPECT_EQ(Frame(HandleSortieSubMenuInput), -1);
    EXPECT_EQ(prepare.cursor, 6) << "up from the first row wraps";
}

TEST_F(SortieMenusTest, TheMothershipMenuRunsAScenePerItemAndShowsTheListAgain) {
    OpenMothershipCommandMenu();
    KZT_CommandMenuMng& menu = GetSortiePrepareMenu();
    EXPECT_EQ(menu.menuRow, kMotherShipMenuRow);
    EXPECT_EQ(menu.IsGreyed(1), !HasAnyPartInStock()) << "parts need a part in stock";
    for (int32_t item = 0; item < 2; ++item) {
        if (menu.IsGreyed(item)) continue;
        menu.cursor = item;
        Press(kOk);
        EXPECT_EQ(Frame(StepMothershipCommandMenu), -1);
        EXPECT_EQ(GetSortieSubMenuState().stepState, item == 0 ? kMothershipUpgradeRunning : kMothershipPartsRunning);
        EXPECT_NE(menu.stateFlags & kSortieWindowHidden, 0);
        EXPECT_EQ(Frame(StepMothershipCommandMenu), -1);
        EXPECT_EQ(GetSortieSubMenuState().stepState, item == 0 ? kMothershipUpgradeRunning : kMothershipPartsRunning)
            << "the scene runs";
        // Cancel leaves the scene (within a few frames: a scene may first close what it shows).
        for (int frame = 0; frame < 5 && GetSortieSubMenuState().stepState >= 0; ++frame) {
            Press(kCancel);
            EXPECT_EQ(Frame(StepMothershipCommandMenu), -1);
        }
        EXPECT_EQ(GetSortieSubMenuState().stepState, kSubMenuScreenEnded);
        EXPECT_NE(menu.stateFlags & kSortieWindowHidden, 0) << "hidden until the next step";
        EXPECT_EQ(Frame(StepMothershipCommandMenu), -1);
        EXPECT_EQ(GetSortieSubMenuState().stepState, kSubMenuChoosing);
        EXPECT_EQ(menu.stateFlags & kSortieWindowHidden, 0);
    }
    Press(kCancel);
    EXPECT_EQ(Frame(StepMothershipCommandMenu), -2);
    EXPECT_EQ(GetSortieSubMenuState().drawn, 0);
}

}  // namespace
