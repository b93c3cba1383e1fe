// The unit search's grid window in the intermission: opened on the auxiliary manager over the menu's lists (the
// candidates' spirit display states reset), polled a frame at a time, the result list opened on a chosen item
// with results while the grid waits, woken again when that list is cancelled, and the whole search closed by
// Cancel (poll -2) or by CloseUnitSearch.
#include <gtest/gtest.h>

#include "app/input/input_actions.h"
#include "app/input/mouse_state.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/records/pilot_data.h"
#include "map/map_resources.h"
#include "map/spirits/map_list_cache.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "support/world_fixture.h"
#include "ui/task_manager.h"
#include "unitdev/scenes/scene_test_input.h"
#include "unitdev/search/search_result_list.h"
#include "unitdev/search/unit_search_task.h"

namespace {

using scenetest::Press;
using vela::mt::Coordinator;

class UnitSearchTaskTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterUnitSearchTaskClass();
        InitUITaskSystem();
        GetMouseState().Reset();
        for (size_t i : {size_t{0}, size_t{3}}) {
            const contentkit::DemoRosterUnit& member = contentkit::kDemoRoster[i];
            Coordinator* unit = world.MakeUnit(member.robotId, member.pilotId);
            ASSERT_NE(unit, nullptr);
            ASSERT_NE(unit->pilot, nullptr);
            PilotData& pilot = *unit->pilot->data;
            pilot.learnedSpiritMask = 0;
            for (SpiritSlot& slot : pilot.spirits) slot.kind = 0;
            for (uint8_t& state : pilot.spiritDisplayStates) state = 0x31;
            units.Append(unit);
        }
        Press(-1);
    }
    void TearDown() override {
        CloseUnitSearch();
        units.Clear();
        results.Clear();
        Press(-1);
    }
    static int32_t Poll(int action = -1) {
        Press(action);
        const int32_t result = PollUnitSearchResult();
        Press(-1);
        return result;
    }

    testsupport::World world;
    CoordinatorListMng units;
    CoordinatorListMng results;
};

TEST_F(UnitSearchTaskTest, OpensOnTheAuxiliaryManagerShowsResultsAndClosesOnCancel) {
    EXPECT_EQ(GetUnitSearchCategory(), -1);
    Coordinator* holder = units.First();
    holder->pilot->data->spirits[0].kind = 8;  // the grid's first item
    holder->pilot->data->learnedSpiritMask = 0x1;
    SearchHighlightTable highlight{};
    highlight[kSearchSpirits][6] = 1;  // spirit 6 is item 1 of the grid
    ASSERT_EQ(OpenUnitSearch(&units, &units, &results, &highlight), 1);
    EXPECT_EQ(GetUnitSearchCategory(), kSearchSpirits);
    const auto* grid = static_cast<const KZT_UIT_SearchMain*>(GetAuxTaskMng().FindTaskByKind(kSearchMainTaskKind));
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(IsSearchItemHighlighted(grid->session, 1));
    EXPECT_FALSE(IsSearchItemHighlighted(grid->session, 0));
    EXPECT_FALSE(IsSearchItemHighlighted(grid->session, 99));
    units.ForEachInPlace([](Coordinator* unit) {
        for (uint8_t state : unit->pilot->data->spiritDisplayStates) EXPECT_EQ(state, 6);
        return false;
    });
    EXPECT_EQ(Poll(kActionNext), -1);  // a task opened this frame skips its first update
    EXPECT_EQ(GetUnitSearchCategory(), kSearchSpirits);

    EXPECT_EQ(Poll(kActionNext), -1);
    EXPECT_EQ(GetUnitSearchCategory(), kSearchSkills);
    EXPECT_EQ(Poll(kActionPrevious), -1);
    // Ok on spirit 8: the result list opens and the grid waits for it.
    EXPECT_EQ(Poll(kActionOk), -1);
    ASSERT_NE(GetAuxTaskMng().FindTaskByKind(kSearchResultTaskKind), nullptr);
    EXPECT_EQ(results.Count(), 1);
    EXPECT_EQ(results.First(), holder);
    for (int i = 0; i < 20; ++i) Poll(kActionNext);  // the grid takes no input while blocked
    EXPECT_EQ(GetUnitSearchCategory(), kSearchSpirits);
    Poll(kActionCancel);  // closes the result list and wakes the grid
    EXPECT_EQ(GetAuxTaskMng().FindTaskByKind(kSearchResultTaskKind), nullptr);
    EXPECT_EQ(Poll(kActionCancel), -1);  // the grid's cancel delay has not run out yet
    for (int i = 0; i < 12; ++i) Poll(-1);
    EXPECT_EQ(Poll(kActionCancel), -2);
    EXPECT_EQ(GetUnitSearchCategory(), -1);

    // CloseUnitSearch ends an open search at once.
    ASSERT_EQ(OpenUnitSearch(&units, &units, &results, nullptr), 1);
    CloseUnitSearch();
    EXPECT_EQ(GetUnitSearchCategory(), -1);
}

TEST_F(UnitSearchTaskTest, OnTheMapSpiritsShowTheCacheStatesAndMarksAskBeforeClosing) {
    MapListCache* cache = MapListCache::Instance();
    ASSERT_NE(cache, nullptr);
    SpiritEntry usable;
    usable.displayState = kSpiritShowUsable;
    SpiritEntry notHere;
    notHere.displayState = kSpiritShowNotHere;
    cache->chains[8] = &usable;   // item 0
    cache->chains[7] = &notHere;  // item 2
    SearchMainOpenRecord record{kSearchSpirits};
    auto* grid = static_cast<KZT_UIT_SearchMain*>(OpenUITask(GetAuxTaskMng(), kSearchMainTaskKind, &record, nullptr));
    ASSERT_NE(grid, nullptr);
    const SearchItemFlags& flags = grid->session.flags[kSearchSpirits];
    EXPECT_EQ(flags[0] & 0x7C30, 0);                                      // code 0
    EXPECT_EQ(flags[2] & 0x7C30, 0x4000 | 5 << 10);                       // code 5, drawn dimmed, choosable
    EXPECT_EQ(flags[1] & 0x7C30, kSearchItemUnavailable | 6 << 10);      // nobody has spirit 6
    // A spirit used meanwhile: message (0, 26) reads the states again.
    SpiritEntry planned;
    planned.displayState = kSpiritShowPlanned;
    cache->chains[6] = &planned;
    EXPECT_EQ(grid->OnMessage(0, kSearchRefreshSpiritsOp, nullptr), 1);
    EXPECT_EQ(flags[1] & 0x7C30, 1 << 10);
    cache->chains[6] = nullptr;
    // Message (0, 27) builds the map window list cache anew.
    EXPECT_EQ(grid->OnMessage(0, kSearchRebuildCacheOp, nullptr), 1);
    ASSERT_NE(MapListCache::Existing(), nullptr);
    cache = MapListCache::Existing();

    // With a mark set, Cancel asks first; yes clears the marks and closes the grid.
    cache->marked = &usable;
    for (int i = 0; i < 16; ++i) Poll(-1);
    EXPECT_EQ(Poll(kActionCancel), -1);
    ASSERT_NE(GetAuxTaskMng().FindTaskByKind(kConfirmDialogTask), nullptr);
    EXPECT_NE(grid->stateFlags & 1, 0);
    EXPECT_EQ(GetUnitSearchCategory(), kSearchSpirits);
    for (int i = 0; i < 10 && GetUnitSearchCategory() != -1; ++i) Poll(kActionOk);
    EXPECT_EQ(GetUnitSearchCategory(), -1);
    ClearMapUnitListCache();
}

// The result list in the intermission: a chosen row is read once, the spirit cost sort takes the searched spirit,
// Next_Special and Prev_Special step to the next item with results and refuse when there is none.
TEST_F(UnitSearchTaskTest, ResultListReportsAChosenRowOnceSortsByTheSearchedSpiritAndStepsItems) {
    using scenetest::Sounds;
    Coordinator* first = units.First();
    Coordinator* second = units.Last();
    auto give = [](Coordinator* unit, int slot, uint8_t kind, uint8_t cost) {
        unit->pilot->data->spirits[slot] = SpiritSlot{kind, 1, cost, {}};
        unit->pilot->data->learnedSpiritMask |= static_cast<uint8_t>(1u << slot);
    };
    give(first, 0, 8, 30);   // spirit 8: grid item 0
    give(first, 1, 7, 10);   // spirit 7: grid item 2
    give(second, 0, 8, 50);  // nobody has spirit 6 (item 1)
    ASSERT_EQ(OpenUnitSearch(&units, &units, &results, nullptr), 1);
    Poll(-1);
    Poll(kActionOk);
    auto* list = static_cast<KZT_UIT_SearchResultList*>(GetAuxTaskMng().FindTaskByKind(kSearchResultTaskKind));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->resultMode, 1);
    EXPECT_EQ(list->SearchedId(), 8);
    EXPECT_STREQ(list->keyHelpKey, "KHKW_SEARCH_RSLT_SP_IM");
    EXPECT_NE(list->borrowFlags & kListNoUnitDimming, 0);  // intermission spirits: rows never dimmed
    EXPECT_EQ(results.Count(), 2);
    EXPECT_EQ(Poll(-1), -1);  // opened last frame: no input yet

    // Sort row 2 orders by the cost of the searched spirit (the lower first): the order follows the costs.
    Poll(kActionNext);
    Poll(kActionNext);
    EXPECT_EQ(list->sortRow, 2);
    EXPECT_EQ(results.First(), first);
    first->pilot->data->spirits[0].cost = 70;
    for (int i = 0; i < 6; ++i) Poll(kActionNext);  // once round the six rows, each re-sorting
    EXPECT_EQ(list->sortRow, 2);
    EXPECT_EQ(results.First(), second);

    // A chosen row is reported once; the cursor row is its index.
    EXPECT_EQ(list->cursor.Index(), 1);  // the cursor stayed on its unit through the sorts
    Poll(kActionStart);                   // to the first row
    Poll(kActionDown);
    EXPECT_EQ(list->cursor.Index(), 1);
    Sounds();
    EXPECT_EQ(Poll(kActionOk), 1);
    EXPECT_EQ(Sounds(), std::vector<int>{18});
    EXPECT_EQ(Poll(-1), -1);
    EXPECT_EQ(Poll(kActionSpecial2), 1);  // Special2 chooses too
    EXPECT_EQ(Poll(-1), -1);

    // Next_Special skips spirit 6 (nobody has it) and lands on spirit 7; once more wraps back to 8.
    Sounds();
    Poll(kActionNextSpecial);
    EXPECT_EQ(list->SearchedId(), 7);
    EXPECT_EQ(results.Count(), 1);
    EXPECT_EQ(results.First(), first);
    EXPECT_EQ(list->cursor.Index(), 0);
    EXPECT_EQ(Sounds(), std::vector<int>{5});
    Poll(kActionPrevSpecial);
    EXPECT_EQ(list->SearchedId(), 8);
    EXPECT_EQ(results.Count(), 2);

    // Without another item with results: sound 6 and the searched item stays.
    first->pilot->data->spirits[1].kind = 0;
    Sounds();
    Poll(kActionNextSpecial);
    EXPECT_EQ(list->SearchedId(), 8);
    EXPECT_EQ(Sounds(), std::vector<int>{6});

    // Cancel closes the list (emptying it) and wakes the grid.
    Poll(kActionCancel);
    EXPECT_EQ(GetAuxTaskMng().FindTaskByKind(kSearchResultTaskKind), nullptr);
    EXPECT_EQ(results.Count(), 0);
    EXPECT_EQ(GetUnitSearchCategory(), kSearchSpirits);
}

// Skill results: skill groups 1 and 4 sort by their own keys, the key help names the skill list.
TEST_F(UnitSearchTaskTest, SkillResultsTakeTheirKeyHelpAndTheGroupsOwnSortKeys) {
    ASSERT_EQ(OpenUnitSearch(&units, &units, &results, nullptr), 1);
    Poll(-1);
    const auto* grid = static_cast<KZT_UIT_SearchMain*>(GetAuxTaskMng().FindTaskByKind(kSearchMainTaskKind));
    ASSERT_NE(grid, nullptr);
    SearchResultListParams params{"KZFK_Kensaku_Sho_Skill", 0, &results};
    results.Append(units.First());
    auto* list = static_cast<KZT_UIT_SearchResultList*>(OpenUITask(GetAuxTaskMng(), kSearchResultTaskKind, &params, nullptr));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->definition, nullptr);
    EXPECT_EQ(list->definition->listId, 17);
    EXPECT_EQ(list->TotalSortRows(), 5);
    list->resultMode = 1;
    list->searchedItem = FindSearchItemIndex(kSearchSkills, 4);
    list->SetKind(kSearchSkills);
    EXPECT_STREQ(list->keyHelpKey, "KHKW_SEARCH_RSLT_SKILL_IM");
    EXPECT_EQ(list->SortKeyOfRow(3), 39);  // group 4's own key
    list->searchedItem = FindSearchItemIndex(kSearchSkills, 2);
    list->Resort();
    EXPECT_EQ(list->SortKeyOfRow(3), 54);
    // An unknown layout opens no definition: the list closes on its first update.
    SearchResultListParams unknown{"KZFK_Kensaku_Kou_Skill", 0, nullptr};
    auto* none = static_cast<KZT_UIT_SearchResultList*>(OpenUITask(GetAuxTaskMng(), kSearchResultTaskKind, &unknown, nullptr));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->definition, nullptr);
}

}  // namespace
