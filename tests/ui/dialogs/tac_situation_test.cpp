// The tactical situation window: what it collects and counts at open, its rows of the parts gained on the stage,
// the choice between its two unit lists and the list window it opens.
#include "ui/dialogs/tac_situation.h"

#include "app/progress/game_progress.h"
#include "data/runtime_tables.h"
#include "data/squads/tag_registry.h"
#include "data/director/group_records.h"
#include "data/onmap/unit_list_on_map.h"
#include "rules/parts/parts_stock.h"
#include "save/stage/stage_state.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/providers/list_window.h"
#include "app/input/input_actions.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "support/world_fixture.h"

#include <gmock/gmock.h>

namespace dialogtest {
namespace {

using testing::ElementsAre;

constexpr int kListWindowKind = 6;

class TacSituationTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        InitUnitListNodePool();
        GetGameProgress().eventCounter = 0;
        parent = TaskFixture::Open("P");
        parent->AddStateFlags(kTaskSuspended);
    }
    void TearDown() override {
        manager.CloseAll();
        GetGameProgress().eventCounter = 0;
        DialogFixture::TearDown();
    }
    KZT_UIT_TacSituation* OpenSituation() {
        int32_t id = 1;
        auto* window = static_cast<KZT_UIT_TacSituation*>(OpenUITask(manager, kTacSituationTask, &id, nullptr));
        if (window != nullptr) window->parent = parent;
        return window;
    }
    int Step(KZT_UITask* window) {
        const int result = window->Update(0);
        ClearInput();
        return result;
    }

    uitasktest::ScriptedTask* parent = nullptr;
};

TEST_F(TacSituationTest, RowsAreThePartsGainedSinceTheStageStartedAtMostThirteen) {
    testsupport::World world;  // the demo's part table: rows 0 to 86, row n named "Part n text 1"
    ResetPartStock();
    AddPartStock(0, 3);
    AddPartStock(1, 2);
    AddPartStock(3, 5);
    TakeProgressSnapshot(GetStageState());  // the repeat point the stage start takes
    AddPartStock(0, 2);                     // 3 -> 5: 2 gained
    AddPartStock(2, 4);                     // never obtained before: 4 gained
    RemovePartStock(3, 4);                  // 5 -> 1: sold, nothing gained
    for (int kind = 10; kind < 30; ++kind) AddPartStock(kind, 1);
    KZT_UIT_TacSituation* window = OpenSituation();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->content, window);
    EXPECT_EQ(window->rows[0].count, 2);
    ASSERT_NE(window->rows[0].row, nullptr);
    EXPECT_STREQ(RuntimeRowName(*window->rows[0].row), "Sensor Unit I");
    EXPECT_EQ(window->rows[1].count, 4);
    ASSERT_NE(window->rows[1].row, nullptr);
    EXPECT_STREQ(RuntimeRowName(*window->rows[1].row), "Armour Plating I");
    for (int i = 2; i < KZT_UIT_TacSituation::kRowCount; ++i) EXPECT_EQ(window->rows[i].count, 1) << i;
    manager.CloseAll();  // before the world's allocations go

    // A new repeat point: nothing gained since.
    TakeProgressSnapshot(GetStageState());
    window = OpenSituation();
    EXPECT_EQ(window->rows[0].count, 0);
    manager.CloseAll();
    ResetPartStock();
    GetStageState().Clear();
}

TEST_F(TacSituationTest, TheSelectedListAndSwitchingBetweenThem) {
    // Nothing to report: no list, and "Ok" is refused.
    KZT_UIT_TacSituation* window = OpenSituation();
    EXPECT_EQ(window->firstList.Count(), 0);  // no game: no units collected
    EXPECT_EQ(window->secondListCount, 0);
    EXPECT_EQ(window->selectedList, -1);
    Press(dialoginput::kOk);
    EXPECT_EQ(Step(window), 0);
    EXPECT_THAT(Cues(), ElementsAre(6));

    // With the progress counter the first list is selected; up switches only while the second has units.
    GetGameProgress().eventCounter = 4;
    window = OpenSituation();
    EXPECT_EQ(window->progressCounter, 4);
    EXPECT_EQ(window->selectedList, 0);
    Press(dialoginput::kUp);
    EXPECT_EQ(Step(window), 0);
    EXPECT_EQ(window->selectedList, 0);
    window->secondListCount = 2;
    Press(dialoginput::kUp);
    EXPECT_EQ(Step(window), 0);
    EXPECT_EQ(window->selectedList, 1);
    EXPECT_THAT(Cues(), ElementsAre(5));

    // The pointer over the report button selects the first list again.
    Point(0.7f * 960, 1.55f * 540, false);
    EXPECT_EQ(Step(window), 0);
    EXPECT_EQ(window->selectedList, 0);

    ASSERT_TRUE(window->firstList.Append(reinterpret_cast<vela::mt::Coordinator*>(&window->rows[0])));
    window->Close(0);
    EXPECT_EQ(window->firstList.Count(), 0);
}

TEST_F(TacSituationTest, OkOpensTheSelectedListWithTheWindowBehindIt) {
    GetGameProgress().eventCounter = 1;
    KZT_UIT_TacSituation* window = OpenSituation();
    Press(dialoginput::kOk);
    EXPECT_EQ(Step(window), 0);
    KZT_UITask* list = manager.FindTaskByKind(kListWindowKind);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parent, window);
    EXPECT_TRUE(window->IsSuspended());
    // The kill list over the window's first list, which stays the window's when the list closes.
    KZT_UIT_SF_ListWindow* listWindow = AsListWindow(list);
    ASSERT_NE(listWindow, nullptr);
    EXPECT_STREQ(listWindow->keyHelpKey, "KHKW_BATTLE_REPORT");
    EXPECT_STREQ(listWindow->definition->layoutKey, "KZFK_List_Gekitui");
    EXPECT_EQ(listWindow->units, &window->firstList);
    EXPECT_NE(listWindow->borrowFlags & kListBorrowedLists, 0);
    EXPECT_THAT(Cues(), ElementsAre(18));

    window->RemoveStateFlags(kTaskSuspended);
    Press(dialoginput::kCancel);
    EXPECT_EQ(Step(window), 1);
    EXPECT_FALSE(parent->IsSuspended());
    EXPECT_THAT(Cues(), ElementsAre(7));
}

TEST_F(TacSituationTest, TheKillListPagesAndSortsTheReportsUnits) {
    testsupport::World world;
    GetGameProgress().eventCounter = 1;
    KZT_UIT_TacSituation* window = OpenSituation();
    window->firstList.Clear();
    std::vector<vela::mt::Coordinator*> units;
    for (int i = 0; i < 11; ++i) {
        vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoRaiderRobotId, contentkit::kDemoRaiderPilotId);
        ASSERT_NE(unit, nullptr);
        unit->pilot->data->killCount2 = static_cast<uint16_t>(i);  // the pilot's score
        ASSERT_TRUE(window->firstList.Append(unit));
        units.push_back(unit);
    }
    Press(dialoginput::kOk);
    Step(window);
    KZT_UIT_SF_ListWindow* list = AsListWindow(manager.FindTaskByKind(kListWindowKind));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->cursor.pageCount, 2);
    Press(dialoginput::kRight);
    Step(list);
    EXPECT_EQ(list->EntryIndex(), 10);
    // Its column page's first row sorts by the pilots' score, highest first.
    list->sortRow = 1;
    Press(kActionNext);
    Step(list);
    EXPECT_EQ(list->sortRow, 2);
    EXPECT_EQ(window->firstList.First(), units[10]);
    list->Close(0);
    EXPECT_EQ(window->firstList.Count(), 11);  // the report keeps its list
    manager.CloseAll();
}

TEST_F(TacSituationTest, ThePlayersAndTheEnemysSquadsAndUnitsOnTheMapAreCounted) {
    testsupport::World world;
    auto placed = [&](int32_t kind, int32_t number, int side) {
        vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoRaiderRobotId, contentkit::kDemoRaiderPilotId);
        EXPECT_NE(unit, nullptr);
        EXPECT_TRUE(ActivateUnitGroup(unit, {1, 2, 0}));
        rask::mt::TagDun* tag = world.PutInSquad(unit, kind, number);
        tag->State().side = static_cast<uint8_t>(side);
        if (side != 0) tag->State().aiBits |= 1;  // the computer moves it
        return tag;
    };
    placed(1, 0, 0);
    placed(5, 0, 8);
    placed(5, 1, 8);
    rask::mt::TagDun* held = placed(1, 1, 0);  // a player's squad the computer moves counts for neither
    held->State().aiBits |= 1;
    vela::mt::MarkUnitListsDirty();
    KZT_UIT_TacSituation* window = OpenSituation();
    EXPECT_EQ(window->unitCounts[0], 1);
    EXPECT_EQ(window->unitCounts[1], 2);
    EXPECT_EQ(window->tagCounts[0], 1);
    EXPECT_EQ(window->tagCounts[1], 2);
    manager.CloseAll();
    rask::mt::InPlayTagList().Clear();
}

}  // namespace
}  // namespace dialogtest
