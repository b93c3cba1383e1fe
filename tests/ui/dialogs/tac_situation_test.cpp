// The tactical situation window: what it collects and counts at open, its rows of open counters, the choice
// between its two unit lists and the list window it opens.
#include "ui/dialogs/tac_situation.h"

#include "app/progress/game_progress.h"
#include "data/runtime_tables.h"
#include "data/squads/tag_registry.h"
#include "rules/tac_situation_sources_standin.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/dialog_input.h"
#include "unitdev/lists/list_window.h"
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
        standin::ResetSituationSources();
        GetGameProgress().eventCounter = 0;
        parent = TaskFixture::Open("P");
        parent->AddStateFlags(kTaskSuspended);
    }
    void TearDown() override {
        manager.CloseAll();
        standin::ResetSituationSources();
        GetGameProgress().eventCounter = 0;
        DialogFixture::TearDown();
    }
    KZT_UIT_TacSituation* OpenSituation() {
        int32_t id = 1;
        auto* window = static_cast<KZT_UIT_TacSituation*>(OpenUITask(manager, kTacSituationTask, &id, nullptr));
        if (window != nullptr) window->parent = parent;
        return window;
    }
    static void SetCounter(int table, int index, int8_t count) {
        standin::SituationSources().tables[table][static_cast<std::size_t>(index)].count = count;
    }
    int Step(KZT_UITask* window) {
        const int result = window->Update(0);
        ClearInput();
        return result;
    }

    uitasktest::ScriptedTask* parent = nullptr;
};

TEST_F(TacSituationTest, RowsAreTheCountersStillOpenAtMostThirteen) {
    testsupport::World world;  // the demo's part table: rows 0 to 86, row n named "Part n text 1"
    SetCounter(0, 0, 3);   // done 1: 2 open
    SetCounter(1, 0, 1);
    SetCounter(0, 1, 2);   // done 2: nothing open
    SetCounter(1, 1, 2);
    SetCounter(0, 2, 4);   // an empty row of the second table counts as none done
    SetCounter(1, 3, 5);   // no goal: skipped
    for (int i = 10; i < 30; ++i) SetCounter(0, i, 1);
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

bool AnySquad(rask::mt::TagDun*) { return true; }
bool PlayerSide(rask::mt::TagDun* tag) { return tag->State().side == 0; }

TEST_F(TacSituationTest, SquadsInPlayAreCountedByBothTests) {
    rask::mt::TagDun tags[3];
    tags[1].State().side = 4;
    for (auto& tag : tags) ASSERT_TRUE(rask::mt::InPlayTagList().Append(&tag));
    standin::SituationSources().tagA = AnySquad;
    standin::SituationSources().tagB = PlayerSide;
    KZT_UIT_TacSituation* window = OpenSituation();
    EXPECT_EQ(window->tagCounts[0], 3);
    EXPECT_EQ(window->tagCounts[1], 2);
    rask::mt::InPlayTagList().Clear();
}

}  // namespace
}  // namespace dialogtest
