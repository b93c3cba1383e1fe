// The AI's move map over units placed by hand: the reach count and farthest distance of a unit's movement range,
// the cache, and the AI state every map cell is classified with.
#include "ai/move_map.h"
#include "ai/ai_cell_grid.h"
#include "ai/ai_services.h"
#include "ai/ai_turn.h"
#include "data/roster/roster_services.h"

#include "ai_units.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using aitest::AiUnits;
using aitest::kTargetSide;
using standin::MoveRangeCell;
using vela::mt::Coordinator;

class MoveMapTest : public testing::Test {
protected:
    AiUnits units_;
};

TEST_F(MoveMapTest, OneReachableCellIsFewAndGivesItsDistance) {
    ResetMapCellGrid(32, 32);
    Coordinator* unit = units_.Unit(3, 3);
    GetAiWork().currentUnit = unit;
    const std::array<MoveRangeCell, 1> one{{{5, 4}}};
    standin::SetMoveRangeCells(one);

    CAiMoveMapManager& map = *GetCAiMoveMapManager();
    EXPECT_TRUE(map.HasFewCells(unit));
    EXPECT_TRUE(map.IsBuilt());
    EXPECT_EQ(map.ReachCount(), 1);
    EXPECT_EQ(map.MaxDistance(), 3);
    EXPECT_EQ(GetPathGrid()[0].x, 5);
    // The build sets the scratch marks of the cell grid; the next unit's thinking clears them and the cache.
    int16_t value = 0;
    EXPECT_TRUE(vela::mt::GetGridValue(31, 31, value));
    ASSERT_TRUE(AiBeginPhase(0));
    CAi::Instance()->Think(unit, false);
    EXPECT_FALSE(map.IsBuilt());
    EXPECT_EQ(map.ReachCount(), 0);
    EXPECT_FALSE(vela::mt::GetGridValue(31, 31, value));
    AiEndPhase();
}

TEST_F(MoveMapTest, AUnitThatCannotMoveBuildsAgainAndACachedMapIsKept) {
    Coordinator* unit = units_.Unit(8, 8);
    CAiMoveMapManager& map = *GetCAiMoveMapManager();
    EXPECT_EQ(map.Build(nullptr), 0);
    EXPECT_TRUE(map.HasFewCells(unit));  // no cell: nothing cached
    EXPECT_FALSE(map.IsBuilt());
    EXPECT_EQ(map.MaxDistance(), 0);

    const std::array<MoveRangeCell, 3> three{{{8, 9}, {10, 7}, {4, 8}}};
    standin::SetMoveRangeCells(three);
    EXPECT_FALSE(map.HasFewCells(unit));  // built again, since the count was 0
    EXPECT_EQ(map.ReachCount(), 3);
    EXPECT_EQ(map.MaxDistance(), 4);

    standin::ClearMoveRangeCells();
    EXPECT_FALSE(map.HasFewCells(unit));  // the cached answer
    EXPECT_EQ(map.ReachCount(), 3);
}

TEST_F(MoveMapTest, CellsAreClassifiedByMarksAndUnits) {
    Coordinator* acting = units_.Unit(1, 1);
    units_.Unit(2, 1);                // friendly
    units_.Unit(3, 1, kTargetSide);   // hostile
    units_.Unit(4, 1, kTargetSide);   // hostile on a marked cell
    units_.Unit(5, 1);                // friendly on a cell whose following byte is set
    SetCellMarked(4, 1, true);
    SetCellMarked(6, 6, true);
    SetCellFollowingByte(5, 1, 1);
    SetCellFollowingByte(7, 7, 2);
    GetAiWork().currentUnit = acting;
    ClassifyCells();

    const struct {
        int32_t x, y, state;
    } cases[] = {{1, 1, 2}, {2, 1, 2}, {3, 1, 4}, {4, 1, 0}, {5, 1, 2}, {6, 6, 0}, {7, 7, 3}, {8, 8, 1}, {15, 15, 1}};
    for (const auto& c : cases) EXPECT_EQ(GetCellState(c.x, c.y), c.state) << c.x << "," << c.y;
    EXPECT_TRUE(IsCellOccupied(2, 1));

    // Without an acting unit every unit counts as hostile.
    GetAiWork().currentUnit = nullptr;
    ClassifyCells();
    EXPECT_EQ(GetCellState(2, 1), 4);
    EXPECT_EQ(GetCellState(4, 1), 0);

    // A build classifies only while nothing is cached; the manager's end clears the occupied marks.
    GetAiWork().currentUnit = acting;
    const std::array<MoveRangeCell, 2> two{{{1, 2}, {1, 3}}};
    standin::SetMoveRangeCells(two);
    CAiMoveMapManager& map = *GetCAiMoveMapManager();
    ASSERT_EQ(map.Build(acting), 2);
    EXPECT_EQ(GetCellState(2, 1), 2);
    EXPECT_TRUE(IsCellOccupied(1, 1));
    SetCellFollowingByte(8, 8, 1);
    ASSERT_EQ(map.Build(acting), 2);
    EXPECT_EQ(GetCellState(8, 8), 1);
    RebuildCellOccupied();
    ReleaseCAiMoveMapManager();
    EXPECT_FALSE(IsCellOccupied(1, 1));
}

}  // namespace
