// The AI's move map over units placed by hand: the reach count and farthest distance of a unit's movement range,
// the cache, and the AI state every map cell is classified with.
#include "ai/cells/move_map.h"
#include "data/ai/ai_cell_grid.h"
#include "data/ai/ai_services.h"
#include "ai/turn/ai_turn.h"
#include "data/roster/roster_services.h"
#include "data/onmap/map_grid.h"
#include "map/movement_layer.h"

#include "ai/ai_units.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {

using aitest::AiUnits;
using aitest::kTargetSide;
using vela::mt::Coordinator;

class MoveMapTest : public testing::Test {
protected:
    AiUnits units_;
};

TEST_F(MoveMapTest, OneReachableCellIsFewAndGivesItsDistance) {
    ResetMapCellGrid(32, 32);
    Coordinator* unit = units_.Unit(3, 3);
    GetAiWork().currentUnit = unit;
    // Walls on three sides and two points of movement: (4, 3) and (5, 3) are its cells, (5, 3) two steps away...
    AiUnits::PaveMap();
    AiUnits::Walks(unit, 2);
    for (const auto& [x, y] : {std::pair{2, 3}, {3, 2}, {3, 4}, {4, 2}, {4, 4}}) AiUnits::Wall(x, y);
    // ... until a wall beyond it leaves the one cell beside the unit.
    AiUnits::Wall(5, 3);

    CAiMoveMapManager& map = *GetCAiMoveMapManager();
    EXPECT_TRUE(map.HasFewCells(unit));
    EXPECT_TRUE(map.IsBuilt());
    EXPECT_EQ(map.ReachCount(), 1);
    EXPECT_EQ(map.MaxDistance(), 1);
    EXPECT_EQ(GetPathGrid()[0].x, 4);
    EXPECT_EQ(GetPathGrid()[0].y, 3);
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

// The range the computer's thinking computes is the one the map shows while the computer's unit moves.
TEST_F(MoveMapTest, TheMapShowsTheRangeTheThinkingComputed) {
    ResetMapCellGrid(32, 32);
    Coordinator* unit = units_.Unit(3, 3);
    AiUnits::PaveMap();
    AiUnits::Walks(unit, 1);
    GetMapAreaHighlight(kRangeHighlight).Clear();
    ASSERT_EQ(GetCAiMoveMapManager()->Build(unit), 4);
    ShowStoredMoveRange();
    std::vector<std::pair<int, int>> shown;
    for (const MapHighlightCell& cell : GetMapAreaHighlight(kRangeHighlight).Cells()) {
        shown.emplace_back(cell.x, cell.y);
    }
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{3, 2}, {2, 3}, {4, 3}, {3, 4}}));
    GetMapAreaHighlight(kRangeHighlight).Clear();
}

TEST_F(MoveMapTest, AUnitThatCannotMoveBuildsAgainAndACachedMapIsKept) {
    Coordinator* unit = units_.Unit(8, 8);
    AiUnits::FloodMap();
    AiUnits::Walks(unit, 2);
    CAiMoveMapManager& map = *GetCAiMoveMapManager();
    EXPECT_EQ(map.Build(nullptr), 0);
    EXPECT_TRUE(map.HasFewCells(unit));  // no cell: nothing cached
    EXPECT_FALSE(map.IsBuilt());
    EXPECT_EQ(map.MaxDistance(), 0);

    // On plain land with two points of movement it reaches the twelve cells within two steps.
    AiUnits::PaveMap();
    EXPECT_FALSE(map.HasFewCells(unit));  // built again, since the count was 0
    EXPECT_EQ(map.ReachCount(), 12);
    EXPECT_EQ(map.MaxDistance(), 2);

    unit->robot->data->movement = 0;
    EXPECT_FALSE(map.HasFewCells(unit));  // the cached answer
    EXPECT_EQ(map.ReachCount(), 12);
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

    // A build classifies only while nothing is cached: the cells of the unit's range come out reachable (3), the
    // rest as before; the manager's end clears the occupied marks.
    GetAiWork().currentUnit = acting;
    AiUnits::PaveMap();
    AiUnits::Walks(acting, 1);
    CAiMoveMapManager& map = *GetCAiMoveMapManager();
    ASSERT_EQ(map.Build(acting), 4);
    EXPECT_EQ(GetCellState(1, 2), 3);
    EXPECT_EQ(GetCellState(0, 1), 3);
    EXPECT_EQ(GetCellState(2, 1), 2);  // in range, taken by a friend
    EXPECT_EQ(GetCellState(1, 1), 2);  // its own cell: not a move cell
    EXPECT_EQ(GetCellState(7, 7), 1);  // out of range: the byte beside the state is the range's now
    EXPECT_TRUE(IsCellOccupied(1, 1));
    SetCellFollowingByte(8, 8, 1);
    ASSERT_EQ(map.Build(acting), 4);
    EXPECT_EQ(GetCellState(8, 8), 1);
    RebuildCellOccupied();
    ReleaseCAiMoveMapManager();
    EXPECT_FALSE(IsCellOccupied(1, 1));
}

}  // namespace
