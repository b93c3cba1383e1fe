// Laying squads out again on a new map: a squad on a cell the map marks impassable goes to the nearest free cell,
// which the squads after it then avoid; squads aboard a carrier and squads on open cells stay.
#include <gtest/gtest.h>

#include <utility>

#include "contentkit/demo_master_data.h"
#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/onmap/map_grid.h"
#include "map/map_phase_context.h"
#include "data/providers/placement_search.h"
#include "script/script_map_view.h"
#include "support/world_fixture.h"

namespace {

class RelayoutTest : public testing::Test {
protected:
    void SetUp() override {
        ResetMapPhaseContext();
        ResetMapCellGrid(10, 10);
    }
    void TearDown() override {
        list_.Clear();
        ResetMapPhaseContext();
    }
    static void MarkImpassable(int32_t x, int32_t y) { GetMapGrid().At(x, y)->flags |= kCellLowTerrain; }
    rask::mt::TagDun* SquadAt(int16_t x, int16_t y, int16_t carrier = -1) {
        vela::mt::Coordinator* unit = world_.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        rask::mt::TagDun* tag = world_.PutInSquad(unit, 1, ++squads_);
        TagMapState& state = tag->State();
        state.onMap = 1;
        state.carrierLink = carrier;
        rask::mt::SetTagMapPosition(tag, x, y);  // placed as the game places it: in the layer its cell asks for
        list_.Append(tag);
        return tag;
    }
    static std::pair<int, int> Cell(const rask::mt::TagDun* tag) {
        return {tag->State().x, tag->State().y};
    }

    testsupport::World world_;
    TagListMng list_;
    int32_t squads_ = 0;
};

TEST_F(RelayoutTest, SquadsOnImpassableCellsMoveToTheNearestFreeCellInTurn) {
    // (1, 1), (2, 2), (2, 3) and (5, 5) are impassable. The first free cell of the ring around (1, 1) is (1, 2); the
    // next squad's, around (2, 2), would be (1, 2) too after the impassable (2, 3), but the first squad has taken it:
    // it goes to the ring's next cell, (2, 1).
    for (const auto& [x, y] : {std::pair{1, 1}, {2, 2}, {2, 3}, {5, 5}}) MarkImpassable(x, y);
    rask::mt::TagDun* first = SquadAt(1, 1);
    rask::mt::TagDun* second = SquadAt(2, 2);
    rask::mt::TagDun* aboard = SquadAt(5, 5, 0);
    rask::mt::TagDun* open = SquadAt(7, 7);
    rask::mt::TagDun* misplaced = SquadAt(8, 7);
    // A squad standing in a layer its cell does not offer takes the cell's layer again and counts too.
    const uint8_t cellLayer = misplaced->State().layer;
    misplaced->State().layer = static_cast<uint8_t>(cellLayer == 3 ? 0 : 3);

    EXPECT_EQ(RelayoutTagsOnMap(list_), 3);
    EXPECT_EQ(Cell(first), std::make_pair(1, 2));
    EXPECT_EQ(Cell(second), std::make_pair(2, 1));
    EXPECT_EQ(Cell(aboard), std::make_pair(5, 5));
    EXPECT_EQ(Cell(open), std::make_pair(7, 7));
    EXPECT_EQ(open->State().layer, cellLayer);
    EXPECT_EQ(Cell(misplaced), std::make_pair(8, 7));
    EXPECT_EQ(misplaced->State().layer, cellLayer);
    EXPECT_TRUE(IsCellBlocked(1, 2));
    EXPECT_TRUE(IsCellBlocked(2, 1));
}

}  // namespace
