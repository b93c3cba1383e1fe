// The unit search on the map in the demo game, as a player uses it: a new game into the first map's player phase;
// the map menu (opened on a cell without a squad) has "Search", which opens the search grid over the player's units
// on the map. The grid's cursor goes to Keen Sense (the gunner's second command), "Ok" lists the units that have it,
// "Ok" on the gunner's row shows him on the map, and Cancel leads back through each window to the map.
#include "campaign/campaign_fixture.h"

#include "app/input/input_actions.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "map/camera/map_camera_ctrl.h"
#include "map/map_camera.h"
#include "ui/providers/select_map_target.h"
#include "map/sequence/map_sequence.h"
#include "data/providers/command_menu_row.h"
#include "ui/menus/command_menu.h"
#include "ui/task_manager.h"
#include "unitdev/search/search_items.h"
#include "unitdev/search/search_result_list.h"
#include "unitdev/search/unit_search_task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace campaign {
namespace {

using vela::mt::Coordinator;

constexpr int32_t kMapSearchItem = 1;  // the map menu's "Search"
constexpr int32_t kSearchedKeenSense = contentkit::kDemoGunnerKeenSenseCode;

std::vector<Coordinator*> SearchListUnits(const CoordinatorListMng& list) {
    std::vector<Coordinator*> units;
    list.ForEachInPlace([&](Coordinator* unit) {
        units.push_back(unit);
        return false;
    });
    return units;
}

class MapSearchRunTest : public CampaignFixture {
protected:
    static KZT_UITask* Task(int kind) { return GetMapTaskMng().FindTaskByKind(kind); }
    bool WaitForTask(int kind) {
        return FramesUntil([kind] { return Task(kind) != nullptr; }, 120);
    }
    bool WaitUntilGone(int kind) {
        return FramesUntil([kind] { return Task(kind) == nullptr; }, 120);
    }
    static Coordinator* GunnersUnit() {
        for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
            if (tag->Unit() != nullptr && Coordinator::GetPilotId(tag->Unit()) == contentkit::kDemoPairPilotId) {
                return tag->Unit();
            }
        }
        return nullptr;
    }
};

TEST_F(MapSearchRunTest, TheMapMenusSearchFindsTheGunnerByKeenSenseShowsHimAndCancelLeadsBackToTheMap) {
    ASSERT_TRUE(ReachTitleMenu());
    ASSERT_TRUE(StartNewGame());
    ASSERT_TRUE(ReadDialoguesUntilPlayerControl());
    Coordinator* gunner = GunnersUnit();
    ASSERT_NE(gunner, nullptr);
    ASSERT_TRUE(OpenMapMenuOnFreeCell());
    const MapCameraCtrl* camera = GetMapCamera();
    const int32_t menuCellX = camera->cursorCellX;
    const int32_t menuCellY = camera->cursorCellY;

    // "Search": the grid in map mode over the player's units on the map, the spirit commands shown.
    ASSERT_TRUE(ChooseMenuItem(kMapMenuRow, kMapSearchItem));
    ASSERT_TRUE(WaitForTask(kSearchMainTaskKind)) << "the map menu's search item opened no search grid";
    auto* grid = static_cast<KZT_UIT_SearchMain*>(Task(kSearchMainTaskKind));
    EXPECT_EQ(grid->session.mode, 1);
    EXPECT_EQ(grid->session.category, kSearchSpirits);
    const std::vector<Coordinator*> candidates = SearchListUnits(grid->mapUnits);
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), gunner), candidates.end())
        << "the gunner on the map is no candidate";
    const int32_t item = FindSearchItemIndex(kSearchSpirits, kSearchedKeenSense);
    ASSERT_GE(item, 0);
    EXPECT_EQ(grid->session.flags[kSearchSpirits][static_cast<size_t>(item)] & kSearchItemStateMask, 0)
        << "Keen Sense is shown as a command nobody has";

    // The cursor to Keen Sense: columns of 7 items, then down its column; "Ok" opens the results.
    const int32_t perColumn = FindSearchCategoryRow(kSearchSpirits)->itemsPerColumn;
    for (int32_t c = 0; c < item / perColumn; ++c) PressSettled(kActionRight);
    for (int32_t r = 0; r < item % perColumn; ++r) PressSettled(kActionDown);
    ASSERT_EQ(grid->session.currentItem[kSearchSpirits], item);
    PressSettled(kActionOk);
    ASSERT_TRUE(WaitForTask(kSearchResultTaskKind)) << "no result list for Keen Sense";
    auto* results = static_cast<KZT_UIT_SearchResultList*>(Task(kSearchResultTaskKind));
    EXPECT_EQ(results->SearchedId(), kSearchedKeenSense);
    EXPECT_EQ(results->resultMode, 0);
    const std::vector<Coordinator*> found = SearchListUnits(grid->mapResults);
    EXPECT_NE(std::find(found.begin(), found.end(), gunner), found.end()) << "the gunner was not found";
    EXPECT_EQ(grid->stateFlags & 3u, 3u) << "the grid takes input under its result list";

    // "Ok" on the gunner's row: the map target selection over the found units.
    while (results->GetCurrentUnit() != gunner && results->cursor.Index() + 1 < grid->mapResults.Count()) {
        PressSettled(kActionDown);
    }
    ASSERT_EQ(results->GetCurrentUnit(), gunner);
    PressSettled(kActionOk);
    ASSERT_TRUE(WaitForTask(kSelectMapTargetTask)) << "the result row did not show the unit on the map";

    // Cancel back through the target selection (once the camera has brought the unit into view and the selection
    // takes input), the result list and the grid; the camera returns to the menu's cell.
    ASSERT_TRUE(FramesUntil(
        [] {
            const auto* target = static_cast<const KZT_UIT_SelectMapTarget*>(Task(kSelectMapTargetTask));
            return target != nullptr && target->state == kMapTargetSelecting;
        },
        120));
    PressSettled(kActionCancel);
    ASSERT_TRUE(WaitUntilGone(kSelectMapTargetTask));
    PressSettled(kActionCancel);
    ASSERT_TRUE(WaitUntilGone(kSearchResultTaskKind));
    for (int i = 0; i < 20; ++i) Frame();  // the grid's cancel delay
    PressSettled(kActionCancel);
    ASSERT_TRUE(WaitUntilGone(kSearchMainTaskKind)) << "the grid did not close on Cancel";
    Settle();
    EXPECT_EQ(camera->cursorCellX, menuCellX);
    EXPECT_EQ(camera->cursorCellY, menuCellY);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerControl);
}

}  // namespace
}  // namespace campaign
