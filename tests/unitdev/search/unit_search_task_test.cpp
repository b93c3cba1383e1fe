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

}  // namespace
