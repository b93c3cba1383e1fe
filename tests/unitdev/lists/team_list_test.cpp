// The map's team lists opened by the map menu's team-list item: the chains of each view over the side groups,
// "Start" stepping through them, the close cascade, the view memory, choosing an entry and the marker question.
#include "unitdev/lists/team_list.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/group_records.h"
#include "data/progress_display.h"
#include "data/squads/carriers.h"
#include "data/window_queries.h"
#include "map/camera/map_camera_ctrl.h"
#include "data/onmap/map_grid.h"
#include "support/world_fixture.h"
#include "ui/ability_window.h"
#include "data/providers/command_menu_row.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/menus/command_menu.h"
#include "ui/menus/command_handlers.h"
#include "ui/menus/menu_fixture.h"
#include "ui/providers/unit_lists.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

class TeamListTest : public menutest::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        SetCursorMemoryOption(0);
        GetGameProgress().mapBytes[3] = 0;
    }
    void TearDown() override {
        for (KZT_UITask* list : TasksOfKind(kTeamListTask)) list->parent = nullptr;
        manager.CloseAll();
        squads.Clear();
        SetCursorMemoryOption(0);
        MenuFixture::TearDown();
    }

    // Opens the lists for squads in the side groups as the map menu does; the lists in opening order (per group the
    // unit view, then the squad view).
    std::vector<KZT_UIT_TeamList*> OpenLists(const int32_t (&counts)[4]) {
        squads.Set(counts);
        menu = OpenMenu(kMapMenuRow);
        OpenTeamLists(menu, kTeamListTask, nullptr);
        std::vector<KZT_UIT_TeamList*> lists;
        for (KZT_UITask* task : TasksOfKind(kTeamListTask)) lists.push_back(dynamic_cast<KZT_UIT_TeamList*>(task));
        Cues();
        return lists;
    }
    static bool Shown(const KZT_UITask* list) { return (list->stateFlags & kTaskSuspended) == 0; }
    int Frame(KZT_UITask* list, int action = -1) {
        if (action >= 0) Press(action);
        const int result = list->Update(0);
        ClearInput();
        return result;
    }

    menutest::InPlaySquads squads;
    KZT_CommandMenuMng* menu = nullptr;
};

TEST_F(TeamListTest, StartStepsThroughTheGroupsOfOneViewAndBackToTheFirst) {
    const std::vector<KZT_UIT_TeamList*> lists = OpenLists({1, 2, 1, 0});
    ASSERT_EQ(lists.size(), 6u);
    KZT_UIT_TeamList* units[3] = {lists[0], lists[2], lists[4]};
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(units[g]->firstOfChain, units[0]) << g;
        EXPECT_EQ(units[g]->companion, lists[2 * g + 1]) << g;
        EXPECT_EQ(lists[2 * g + 1]->firstOfChain, lists[1]) << g;
    }
    EXPECT_EQ(units[2]->nextOfChain, nullptr);
    EXPECT_EQ(lists[1]->nextOfChain, lists[3]);

    ASSERT_TRUE(Shown(units[0]));
    // Each list sorted by a row of column page 1 (rows 5-8), so the carried row is taken.
    for (KZT_UIT_TeamList* list : units) list->sortRow = 5;
    for (int g = 0; g < 3; ++g) {
        SCOPED_TRACE(g);
        KZT_UIT_TeamList* next = units[(g + 1) % 3];
        units[g]->columnPage = 1;
        units[g]->sortRow = 6;
        EXPECT_EQ(Frame(units[g], kActionStart), 0);
        EXPECT_FALSE(Shown(units[g]));
        EXPECT_TRUE(Shown(next));
        EXPECT_EQ(next->columnPage, 1);
        EXPECT_EQ(next->sortRow, 6);
        EXPECT_EQ(next->inputDelay, 2);
        EXPECT_EQ(next->drawSkip, g < 2 ? 1 : 0);  // only the next list of the chain skips a frame
        EXPECT_THAT(Cues(), ElementsAre(5));
        next->drawSkip = 0;
        next->inputDelay = 0;
    }
    // The squad views were never touched.
    EXPECT_FALSE(Shown(lists[1]));
    EXPECT_FALSE(Shown(lists[3]));
}

TEST_F(TeamListTest, WithOneGroupStartDoesNothing) {
    const std::vector<KZT_UIT_TeamList*> lists = OpenLists({3, 0, 0, 0});
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(Frame(lists[0], kActionStart), 0);
    EXPECT_TRUE(Shown(lists[0]));
    EXPECT_TRUE(Cues().empty());
}

TEST_F(TeamListTest, ClosingOneListClosesTheOthersAndRemembersTheShownView) {
    const std::vector<KZT_UIT_TeamList*> lists = OpenLists({1, 1, 0, 1});
    ASSERT_EQ(lists.size(), 6u);
    // The squad view of the first group is shown.
    lists[0]->AddStateFlags(kTaskSuspended);
    lists[1]->RemoveStateFlags(kTaskSuspended);
    lists[1]->sortRow = 3;  // squad key 4
    lists[1]->parent = nullptr;
    lists[1]->Close(0);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (i == 1) continue;
        EXPECT_NE(lists[i]->stateFlags & kTeamListCloseRequest, 0) << i;
        EXPECT_EQ(lists[i]->nextOfChain, nullptr) << i;
        EXPECT_EQ(lists[i]->companion, nullptr) << i;
    }
    EXPECT_EQ(GetTeamListViewMemory(), 1);
    EXPECT_EQ(GetTeamListSortKeyWord(), 4);
    // A hidden list closing leaves the memory as it was.
    lists[4]->Close(0);
    EXPECT_EQ(GetTeamListViewMemory(), 1);

    // Reopened with the option on, the remembered view is the one shown.
    for (KZT_UITask* list : TasksOfKind(kTeamListTask)) list->parent = nullptr;
    manager.CloseAll();
    SetCursorMemoryOption(1);
    const std::vector<KZT_UIT_TeamList*> again = OpenLists({1, 1, 0, 1});
    ASSERT_EQ(again.size(), 6u);
    EXPECT_FALSE(Shown(again[0]));
    EXPECT_TRUE(Shown(again[1]));
}

TEST_F(TeamListTest, OkHandsTheEntryToTheOpenerOnlyWithAnEntryAndAParent) {
    const std::vector<KZT_UIT_TeamList*> lists = OpenLists({1, 0, 0, 0});
    KZT_UIT_TeamList* squadsView = lists[1];
    // The in-play squads carry no units: no entry.
    EXPECT_EQ(TeamListChooseSquad(squadsView, nullptr), kTaskCloseToFocus);
    EXPECT_TRUE(Cues().empty());
    squadsView->parent = nullptr;
    EXPECT_EQ(TeamListChooseSquad(squadsView, nullptr), 0);
}

// A carrier on the map with two squads aboard and one squad of another side aboard, the launch list (definition 8)
// opened under a window linked to the carrier's squad.
class LaunchListTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        SetCursorMemoryOption(0);
        carrier = world.MakeUnit(contentkit::kDemoCarrierRobotId, contentkit::kDemoFirstPilotId);
        ASSERT_NE(carrier, nullptr);
        carrierSquad = world.PutInSquad(carrier, 3, 0);
        ASSERT_NE(carrierSquad, nullptr);
        ASSERT_TRUE(ActivateUnitGroup(carrier, ActivationRequest{10, 4, 0}));
        ASSERT_TRUE(carrier->SetOwnerTag(carrierSquad));  // as the party layer links them
        for (int i = 0; i < 3; ++i) {
            vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
            ASSERT_NE(unit, nullptr);
            rask::mt::TagDun* squad = world.PutInSquad(unit, 1, i + 1);
            ASSERT_NE(squad, nullptr);
            ASSERT_TRUE(ActivateUnitGroup(unit, ActivationRequest{1, 1, 0}));
            ASSERT_TRUE(unit->SetOwnerTag(squad));
            ASSERT_TRUE(rask::mt::LinkTagToCarrier(squad, carrier));
            squad->State().stateFlags |= 0x08;  // an action left
            aboard.push_back(unit);
            aboardSquads.push_back(squad);
        }
        aboardSquads[2]->State().side = 4;  // another side: not listed
        opener = uitasktest::TaskFixture::Open("opener");
        opener->link.tag = carrierSquad;
        params = {nullptr, 8, -1, nullptr, nullptr, 0, 0};
        list = AsListWindow(OpenUITask(manager, kListWindowTask, &params, nullptr));
        ASSERT_NE(list, nullptr);
        list->parent = opener;
        ReloadTeamUnitList(list, aboard[1]);
        Cues();
    }
    void TearDown() override {
        if (list != nullptr) list->parent = nullptr;
        manager.CloseAll();
        ResetMapCellGrid(0, 0);
        DialogFixture::TearDown();
    }
    KZT_UITask* CommandMenu() const { return manager.FindTaskByKind(kCommandMenuTask); }

    testsupport::World world;
    vela::mt::Coordinator* carrier = nullptr;
    rask::mt::TagDun* carrierSquad = nullptr;
    std::vector<vela::mt::Coordinator*> aboard;
    std::vector<rask::mt::TagDun*> aboardSquads;
    KZT_UITask* opener = nullptr;
    ListOpenParams params;
    KZT_UIT_SF_ListWindow* list = nullptr;
};

TEST_F(LaunchListTest, TheListHoldsTheCarriersSquadsOfItsSideWithTheCursorOnTheGivenOne) {
    ASSERT_EQ(list->units->Count(), 2);
    EXPECT_NE(list->units->IndexOf(aboard[0]), 2);
    EXPECT_EQ(list->units->IndexOf(aboard[2]), 2);  // absent
    EXPECT_EQ(list->GetCurrentUnit(), aboard[1]);
    EXPECT_EQ(list->tags, nullptr);
}

TEST_F(LaunchListTest, LaunchingTakesTheSquadOffTheCarrierAndOpensItsCommandMenu) {
    EXPECT_EQ(LaunchFromCarrier(list, nullptr), 0);
    EXPECT_THAT(Cues(), ElementsAre(18));
    EXPECT_FALSE(rask::mt::IsUnitAboard(aboard[1]));
    EXPECT_EQ(aboardSquads[1]->State().x, carrierSquad->State().x);
    KZT_UITask* menu = CommandMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetCommandMenuRow(menu), kFreeCursorMenuRow);
    EXPECT_EQ(menu->link.tag, aboardSquads[1]);
    EXPECT_EQ(menu->parent, list);
    EXPECT_EQ(list->stateFlags & kTaskSuspended, kTaskSuspended);
    auto* carried = static_cast<TagListMng*>(dynamic_cast<KZT_CommandMenuMng*>(menu)->carriedList);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->First(), carrierSquad);
}

TEST_F(LaunchListTest, ALaunchedSquadTakesTheLayerOfTheCarriersCell) {
    // The carrier stands on sea (terrain type 9, row 5): the launched ground robot floats there (layer 2), not on
    // the ground layer it had when it boarded.
    ResetMapCellGrid(20, 20);
    MapCell* cell = GetMapGrid().At(carrierSquad->State().x, carrierSquad->State().y);
    ASSERT_NE(cell, nullptr);
    cell->terrainType = 9;
    cell->terrainRow = 5;
    aboardSquads[1]->State().layer = 1;
    EXPECT_EQ(LaunchFromCarrier(list, nullptr), 0);
    EXPECT_FALSE(rask::mt::IsUnitAboard(aboard[1]));
    EXPECT_EQ(aboardSquads[1]->State().layer, 2);
}

TEST_F(LaunchListTest, ASquadWithoutActionsIsRefusedAndAUnitNotAboardDoesNothing) {
    aboardSquads[1]->State().stateFlags &= ~0x18u;
    EXPECT_EQ(LaunchFromCarrier(list, nullptr), 0);
    EXPECT_THAT(Cues(), ElementsAre(6));
    EXPECT_TRUE(rask::mt::IsUnitAboard(aboard[1]));
    aboardSquads[1]->State().stateFlags |= 0x08;
    // A unit of none of the sides 0 to 3 is refused too.
    aboard[1]->GetGroupRecord()->side = 8;
    EXPECT_EQ(LaunchFromCarrier(list, nullptr), 0);
    EXPECT_THAT(Cues(), ElementsAre(6));
    EXPECT_TRUE(rask::mt::IsUnitAboard(aboard[1]));
    aboard[1]->GetGroupRecord()->side = 0;
    ASSERT_TRUE(rask::mt::LeaveCarrier(aboardSquads[1]));
    EXPECT_EQ(LaunchFromCarrier(list, nullptr), 0);
    EXPECT_TRUE(Cues().empty());
    EXPECT_EQ(CommandMenu(), nullptr);
}

TEST_F(LaunchListTest, NothingLaunchesWhileTheMapCameraIsBusy) {
    MapCameraCtrl& camera = CreateMapCamera(CreateMapViewState());
    camera.cursorCountdown = 5;  // a cursor step still running
    EXPECT_FALSE(camera.IsSettled());
    EXPECT_EQ(LaunchFromCarrier(list, nullptr), 0);
    EXPECT_TRUE(rask::mt::IsUnitAboard(aboard[1]));
    EXPECT_EQ(CommandMenu(), nullptr);
    EXPECT_TRUE(Cues().empty());
    ReleaseMapCamera();
    ReleaseMapViewState();
}

// The team lists' Ok over a list with units: the unit at the cursor goes to the opener and the list closes.
TEST_F(LaunchListTest, OkHandsTheUnitAtTheCursorToTheOpener) {
    uitasktest::Events().clear();
    EXPECT_EQ(TeamListChooseUnit(list, nullptr), kTaskCloseToFocus);
    const std::string expected =
        "opener message 1 2 " + std::to_string(reinterpret_cast<uintptr_t>(aboard[1]) & 0xFFFFu);
    EXPECT_THAT(uitasktest::Events(), ElementsAre(expected));
    EXPECT_THAT(Cues(), ElementsAre(18));
}

TEST_F(LaunchListTest, TheDetailWindowOpensOnTheCursorUnitAndItsChoiceMovesTheCursor) {
    EXPECT_EQ(OpenLaunchDetail(list, nullptr), 0);
    auto* detail = dynamic_cast<KZT_UIT_AbilityWindow*>(manager.FindTaskByKind(kAbilityWindowTask));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->parent, list);
    EXPECT_EQ(detail->onSelect, SelectReturnedUnit);
    EXPECT_EQ(list->scratchUnits.Count(), 2);
    EXPECT_EQ(list->stateFlags & kTaskSuspended, kTaskSuspended);
    EXPECT_THAT(Cues(), ElementsAre(18));
    SelectReturnedUnit(detail, aboard[0]);
    EXPECT_EQ(list->GetCurrentUnit(), aboard[0]);
}

// A unit-view team list over the player's side group: holding Special1 asks the marker question once some unit has
// a marker, and the list then ignores input.
TEST_F(LaunchListTest, HoldingSpecial1InATeamListAsksOnlyWithMarkers) {
    auto* team = dynamic_cast<KZT_UIT_TeamList*>(OpenUITask(manager, kTeamListTask, TeamListParams(0, 0), nullptr));
    ASSERT_NE(team, nullptr);
    ASSERT_GT(team->units->Count(), 0);
    // Held without the press frame (a press alone toggles the marker of the unit at the cursor).
    const auto hold = [&](int frames) {
        GetInputManager().enabled = 1;
        GetInputManager().held |= uint64_t{1} << kActionSpecial1;
        for (int i = 0; i < frames; ++i) team->Update(0);
        GetInputManager().held = 0;
    };
    hold(61);
    EXPECT_EQ(manager.FindTaskByKind(kConfirmDialogTask), nullptr);
    EXPECT_EQ(team->stateFlags & kTaskInputOff, 0);
    SetUnitPilotVariant(aboard[0], 1);
    hold(61);
    ASSERT_NE(manager.FindTaskByKind(kConfirmDialogTask), nullptr);
    EXPECT_NE(team->stateFlags & kTaskInputOff, 0);
    SetUnitPilotVariant(aboard[0], 0);
}

TEST_F(LaunchListTest, TheMarkerQuestionOpensOnlyWithMarkersAndYesClearsThem) {
    EXPECT_EQ(ConfirmClearTeamMarkers(list, nullptr), 0);
    EXPECT_EQ(manager.FindTaskByKind(kConfirmDialogTask), nullptr);
    EXPECT_EQ(list->stateFlags & kTaskInputOff, 0);
    SetUnitPilotVariant(aboard[0], 2);
    EXPECT_EQ(ConfirmClearTeamMarkers(list, nullptr), 0);
    auto* dialog = dynamic_cast<KZT_UIT_ConfirmDialog*>(manager.FindTaskByKind(kConfirmDialogTask));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent, list);
    EXPECT_EQ(dialog->text.choice, 1);
    EXPECT_NE(list->stateFlags & kTaskInputOff, 0);
    ASSERT_NE(dialog->yes, nullptr);
    EXPECT_EQ(dialog->yes(dialog), 1);
    EXPECT_EQ(GetUnitPilotVariant(aboard[0]), 0);
    EXPECT_THAT(Cues(), ElementsAre(18, 18));
}

}  // namespace
