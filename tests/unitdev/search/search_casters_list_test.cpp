// The casters behind the spirit window's others list, shown in the unit search's result list: opened over the
// pilots who have the command, Ok opens the chosen caster's spirit window for the receiving squad, Cancel wakes the
// spirit window again.
#include <gtest/gtest.h>

#include "app/input/input_actions.h"
#include "map/spirits/map_list_cache.h"
#include "data/tag_crew.h"
#include "ui/providers/select_map_target.h"
#include "map/spirits/spirit_window_world.h"
#include "unitdev/scenes/scene_test_input.h"
#include "unitdev/search/search_result_list.h"
#include "unitdev/search/unit_search_task.h"

namespace {

using namespace spirittest;

class SearchCastersListTest : public SpiritWindowWorld {};

TEST_F(SearchCastersListTest, OkOpensTheCastersSpiritWindowForTheReceivingSquadAndCancelWakesTheWindow) {
    rask::mt::TagDun* receiver = Squad(0, 2, 2, true);
    GiveSlots(receiver, 50, {{kFervor, 10}});
    rask::mt::TagDun* casterSquad = Squad(1, 8, 8);
    GiveSlots(casterSquad, 50, {{kPatch, 20}});
    KZT_UIT_Com_Spirit* window = OpenWindow(receiver, kSpiritLayoutSingle);
    ASSERT_NE(window, nullptr);
    Frame();
    window->focusArea = 1;
    window->row = 0;
    Frame({kActionOk});
    auto* list = static_cast<KZT_UIT_SearchResultList*>(Listed(kSearchResultListTask));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->listMode, kSearchOthersListMode);
    EXPECT_EQ(list->SearchedId(), kPatch);
    EXPECT_STREQ(list->keyHelpKey, "KHKW_OTHERS_LIST");
    ASSERT_EQ(list->units, &window->casters);
    ASSERT_EQ(window->casters.Count(), 1);
    EXPECT_TRUE(window->IsSuspended());
    Cues();

    Frame();  // opened last frame
    Frame({kActionOk});
    const auto underList = [](KZT_UITask* task) { return task->parent != nullptr && task->parent->kind == 28; };
    auto* caster = static_cast<KZT_UIT_Com_Spirit*>(GetMapTaskMng().FindTaskByKind(kSpiritWindowTask, underList));
    ASSERT_NE(caster, nullptr);
    EXPECT_EQ(caster->layoutMode, kSpiritLayoutOthersCaster);
    EXPECT_TRUE(list->IsSuspended());

    // Cancel in the caster's window goes back to the list; Cancel there closes it and wakes the spirit window.
    Frame({kActionCancel});
    for (int i = 0; i < 5 && GetMapTaskMng().FindTaskByKind(kSpiritWindowTask, underList) != nullptr; ++i) Frame();
    ASSERT_EQ(GetMapTaskMng().FindTaskByKind(kSpiritWindowTask, underList), nullptr);
    ASSERT_EQ(Listed(kSearchResultListTask), list);
    EXPECT_FALSE(list->IsSuspended());
    Frame();
    Frame({kActionCancel});
    EXPECT_EQ(Listed(kSearchResultListTask), nullptr);
    EXPECT_FALSE(window->IsSuspended());
    EXPECT_EQ(window->casters.Count(), 0);
}

// On the map: Ok on a result row of the grid's list opens the map target selection over the result units with the
// category's definition and blocks the list; the selection's Cancel wakes the list again.
TEST_F(SearchCastersListTest, OnTheMapAResultRowOpensTheTargetSelectionOverTheResults) {
    rask::mt::TagDun* first = Squad(0, 2, 2);
    GiveSlots(first, 50, {{kPatch, 20}});
    rask::mt::TagDun* second = Squad(1, 8, 8);
    GiveSlots(second, 50, {{kPatch, 25}});
    RegisterUnitSearchTaskClass();
    SearchMainOpenRecord record{kSearchSpirits};
    auto* grid = static_cast<KZT_UIT_SearchMain*>(OpenUITask(GetMapTaskMng(), kSearchMainTaskKind, &record, nullptr));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->session.mode, 1);
    Frame();
    // The result list as the grid opens it, over the two squads' units that have the command.
    CoordinatorListMng results;
    results.Append(GetTagSlotUnit(first, 0));
    results.Append(GetTagSlotUnit(second, 0));
    SearchResultListParams params{"KZFK_Kensaku_Sho_Seisin", 0, &results};
    auto* list =
        static_cast<KZT_UIT_SearchResultList*>(OpenUITask(GetMapTaskMng(), kSearchResultListTask, &params, nullptr));
    ASSERT_NE(list, nullptr);
    list->parent = grid;
    list->resultMode = 0;
    list->searchedItem = FindSearchItemIndex(kSearchSpirits, kPatch);
    list->SetKind(kSearchSpirits);
    grid->SetStateFlags(3);
    EXPECT_STREQ(list->keyHelpKey, "KHKW_SEARCH_RSLT_SP");
    Frame();
    scenetest::Sounds();
    Frame({kActionOk});
    auto* target = static_cast<KZT_UIT_SelectMapTarget*>(Listed(kSelectMapTargetTask));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->definition, GetSearchMapTargetDefinition(kSearchSpirits));
    EXPECT_EQ(target->parent, list);
    EXPECT_EQ(GetSearchTargetList(), list);
    EXPECT_TRUE(list->IsSuspended());
    EXPECT_EQ(scenetest::Sounds(), std::vector<int>{kDecide});
    // The target selection's Cancel: sound 7, the list wakes.
    EXPECT_EQ(GetSearchMapTargetDefinition(kSearchSpirits)->onCancel(target, nullptr, 0, 0, 0), kTaskFinished);
    EXPECT_FALSE(list->IsSuspended());
    EXPECT_EQ(scenetest::Sounds(), std::vector<int>{kCancelCue});
    CloseAllUITasks();
    results.Clear();
}

}  // namespace
