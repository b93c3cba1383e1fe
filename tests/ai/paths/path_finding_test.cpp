// The grid path search, the search area and the path plan over maps drawn as pictures (ai_path_map.h): which cell
// the acting unit heads for, when a search runs at all, and the areas that bound it.
#include "ai/ai_facade.h"
#include "ai/turn/ai_routines.h"
#include "ai/cells/move_cells.h"
#include "ai/paths/path_finding.h"
#include "ai/paths/path_plan.h"
#include "ai/paths/search_area.h"

#include "ai_path_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using aitest::PathMap;
using vela::mt::Coordinator;

class PathFindingTest : public testing::Test {
protected:
    PathMap map_;
    CPathFinding& finding_ = *GetCPathFinding();
    int32_t x_ = -1;
    int32_t y_ = -1;
};

TEST_F(PathFindingTest, AReachableGoalIsTheResultWithoutASearch) {
    Coordinator* unit = map_.Draw({"U+..", "+..."});
    ASSERT_EQ(finding_.SetupAndPlanMoveToward(unit, 1, 0, nullptr), 1);
    ASSERT_TRUE(finding_.GetResultCell(x_, y_));
    EXPECT_EQ(x_, 1);
    EXPECT_EQ(y_, 0);
    EXPECT_EQ(finding_.Search().BestNode(), nullptr);
    EXPECT_TRUE(GetAiDestinationCell(x_, y_));
    // Outside the map the setup fails.
    EXPECT_EQ(finding_.SetupAndPlanMoveToward(unit, 4, 0, nullptr), -3);
}

TEST_F(PathFindingTest, OfTwoReachableNeighboursOfTheGoalAtEqualDistanceTheLaterIsTaken) {
    // Above and below the goal, both three steps from the unit: below comes later in the order.
    Coordinator* unit = map_.Draw({"...+.", ".U...", "...+."});
    ASSERT_EQ(finding_.SetupAndPlanMoveToward(unit, 3, 1, nullptr), 1);
    ASSERT_TRUE(finding_.GetResultCell(x_, y_));
    EXPECT_EQ(x_, 3);
    EXPECT_EQ(y_, 2);
}

TEST_F(PathFindingTest, AGoalWalledInByHostilesAndWallsFallsToTheFourNearestMoveCells) {
    // No reachable neighbour of the goal (6, 2) and no shared row or column: the four move cells nearest it are
    // sorted to the front of the path grid and tried by line; every line ends on a wall or a hostile unit.
    Coordinator* unit = map_.Draw({"U++.....", "+++...x.", "++...x.x", "......#."});
    EXPECT_EQ(finding_.SetupAndPlanMoveToward(unit, 6, 2, nullptr), -1);
    EXPECT_FALSE(finding_.GetResultCell(x_, y_));
    const auto grid = GetPathGrid();
    const int32_t sorted[][3] = {{2, 1, 5}, {1, 2, 5}, {2, 0, 6}, {1, 1, 6}, {0, 2, 6}, {1, 0, 7}, {0, 1, 7}};
    for (std::size_t i = 0; i < std::size(sorted); ++i) {
        EXPECT_EQ(grid[i].x, sorted[i][0]) << i;
        EXPECT_EQ(grid[i].y, sorted[i][1]) << i;
        EXPECT_EQ(grid[i].scratch, sorted[i][2]) << i;
    }
    // With a reachable cell below the goal, that neighbour is the answer.
    map_.Draw({"U++.....", "+++...x.", "++...x.x", "......+."});
    ASSERT_EQ(finding_.SetupAndPlanMoveToward(unit, 6, 2, nullptr), 1);
    ASSERT_TRUE(finding_.GetResultCell(x_, y_));
    EXPECT_EQ(x_, 6);  // the reachable neighbour below the goal
    EXPECT_EQ(y_, 3);
}

TEST_F(PathFindingTest, AmongTheNearestMoveCellsAtOneDistanceTheMostDiagonalIsTaken) {
    // Three move cells five steps from the goal (4, 6), all with a clear line to it: (2, 3) has the most diagonal
    // offset from the unit (two across, one down) and wins over the first listed, (4, 1).
    Coordinator* unit = map_.Draw({"......", "....+.", "U.....", "..+...", "......", "+.....", "......", "......"});
    ASSERT_EQ(finding_.SetupAndPlanMoveToward(unit, 4, 6, nullptr), 1);
    ASSERT_TRUE(finding_.GetResultCell(x_, y_));
    EXPECT_EQ(x_, 2);
    EXPECT_EQ(y_, 3);
}

TEST_F(PathFindingTest, ARouteWhoseOnlyReachableCellIsTheUnitsOwnIsStillARoute) {
    Coordinator* unit = map_.Draw({"U..."});
    ASSERT_TRUE(finding_.Setup(unit, 3, 0, nullptr));
    EXPECT_FALSE(finding_.SearchStopCell(x_, y_));
    EXPECT_TRUE(finding_.RouteFound());
    const SearchArea row{0, 0, 3, 0};
    EXPECT_EQ(finding_.ApproachInRect(0, 0, 3, 0, row, x_, y_), 1);
    EXPECT_EQ(x_, -1);

    map_.Draw({"U.#."});
    EXPECT_EQ(finding_.ApproachInRect(0, 0, 3, 0, row, x_, y_), 2);
    EXPECT_FALSE(finding_.RouteFound());
}

TEST_F(PathFindingTest, ApproachInRectChecksTheRectangleBeforeItSearches) {
    std::vector<std::string> open(32, std::string(32, '.'));
    open[0][0] = 'U';
    map_.Draw(open);
    const struct {
        SearchArea rectangle;
        int32_t startX, goalX;
        int32_t result;
    } cases[] = {
        {{0, 0, 20, 20}, 0, 20, 1},   // 20 x 20 = 400: searched
        {{0, 0, 20, 21}, 0, 20, 3},   // 20 x 21: too large
        {{-1, 0, 20, 20}, 0, 20, 4},  // a side unset
        {{1, 0, 20, 20}, 0, 20, 2},   // the start outside
        {{0, 0, 20, 20}, 0, 21, 2},   // the goal outside
    };
    for (const auto& c : cases) {
        EXPECT_EQ(finding_.ApproachInRect(c.startX, 0, c.goalX, 0, c.rectangle, x_, y_), c.result) << c.rectangle.bottom;
    }
    // The pending search is given back.
    EXPECT_EQ(GetPendingPathSearch().startX, -1);
}

TEST_F(PathFindingTest, ACellWithoutPassableNeighboursIsCutOff) {
    map_.Draw({".#...", "#o#..", ".#..."});
    const SearchArea rectangle{0, 0, 4, 2};
    EXPECT_EQ(finding_.IsCutOffKeepingSearch(1, 1, rectangle), 1);
    EXPECT_EQ(finding_.IsCutOffKeepingSearch(3, 1, rectangle), 0);
    EXPECT_EQ(finding_.IsCutOffKeepingSearch(3, 1, SearchArea{0, 0, 4, -1}), -1);
    EXPECT_EQ(finding_.IsCutOffKeepingSearch(3, 1, SearchArea{0, 0, 4, 3}), -1);  // past the map
    EXPECT_EQ(GetPendingPathSearch().area.right, -1);  // restored
}

TEST_F(PathFindingTest, OnAnOpenMapTheAreaIsTheBoxGrownByTwo) {
    std::vector<std::string> open(16, std::string(16, '.'));
    open[5][5] = 'U';
    Coordinator* unit = map_.Draw(open);
    CMtAi_ReadyToPathFinding& ready = *GetCMtAi_ReadyToPathFinding();
    ASSERT_EQ(ready.Prepare(unit, 6, 7, nullptr), 1);
    SearchArea area;
    ready.GetArea(area);
    EXPECT_EQ(area.left, 3);
    EXPECT_EQ(area.top, 3);
    EXPECT_EQ(area.right, 9);
    EXPECT_EQ(area.bottom, 8);
}

TEST_F(PathFindingTest, InsideASmallAreaTheSearchStopsOnTheFarthestReachableCellOfTheRoute) {
    // Area (3, 3)-(11, 8) around the box of (5, 5) and (9, 6): 8 x 5, searched. The cheap reachable cells lead the
    // route along row 5, and (7, 5) is the last of them before the goal.
    std::vector<std::string> open(16, std::string(16, '.'));
    open[5][5] = 'U';
    open[5][6] = '+';
    open[5][7] = '+';
    Coordinator* unit = map_.Draw(open);
    ASSERT_EQ(finding_.PlanMoveInArea(unit, 9, 6, nullptr), 1);
    EXPECT_TRUE(finding_.RouteFound());
    ASSERT_TRUE(finding_.GetResultCell(x_, y_));
    EXPECT_EQ(x_, 7);
    EXPECT_EQ(y_, 5);
    const SearchArea& area = GetPendingPathSearch().area;
    EXPECT_EQ(area.left, 3);
    EXPECT_EQ(area.top, 3);
    EXPECT_EQ(area.right, 11);
    EXPECT_EQ(area.bottom, 8);
    EXPECT_FALSE(HasAiWorkFlag(kAiGoalEnclosed));
    EXPECT_FALSE(HasAiWorkFlag(kAiStartEnclosed));
}

TEST_F(PathFindingTest, ABoxTouchingRowOneLeavesTheTopOpenAndTheSearchGivesUp) {
    std::vector<std::string> open(16, std::string(16, '.'));
    open[1][5] = 'U';
    open[1][6] = '+';
    open[1][4] = '+';
    Coordinator* unit = map_.Draw(open);
    ASSERT_TRUE(finding_.Setup(unit, 7, 3, nullptr));
    EXPECT_EQ(finding_.SearchInArea(x_, y_), -1);
    EXPECT_FALSE(finding_.GoalEnclosed());
    EXPECT_FALSE(finding_.StartEnclosed());
    SearchArea area;
    GetCMtAi_ReadyToPathFinding()->GetArea(area);
    EXPECT_EQ(area.top, -1);
    EXPECT_EQ(area.bottom, 5);
}

TEST_F(PathFindingTest, AStartProbeAmongTheMoveCellsIsNotEnclosedWithoutASearch) {
    // Around (5, 1) the area is open at the top; the probe is the bottom side's cell (5, 3), one of the move cells.
    std::vector<std::string> open(16, std::string(16, '.'));
    open[1][5] = 'U';
    open[3][5] = '+';
    map_.Draw(open);
    EXPECT_FALSE(finding_.IsEnclosed(kEnclosureStart, 5, 1));
    EXPECT_EQ(finding_.Search().BestNode(), nullptr);
    EXPECT_FALSE(finding_.IsEnclosed(kEnclosureGoal, 5, 1));  // the goal test searches from the probe
    ASSERT_NE(finding_.Search().BestNode(), nullptr);
    EXPECT_EQ(GetPendingPathSearch().area.top, -1);  // the cell's area is left as the current one
    EXPECT_TRUE(finding_.IsEnclosed(kEnclosureGoal, 16, 1));
}

TEST_F(PathFindingTest, AnAreaWithHalfPerimeter61EnclosesItsCellAnd60DoesNot) {
    // A corridor along row 0 under a wall row with two open columns: the sides lie one beyond them, the top and
    // bottom stay open (counted as 0 and the height 2). Half perimeter = 2 + (right - left).
    for (const auto& [openRight, enclosed] : {std::pair{59, true}, std::pair{58, false}}) {
        std::string walls(64, '#');
        walls[2] = '.';
        walls[static_cast<std::size_t>(openRight)] = '.';
        map_.Draw({std::string(64, '.'), walls});
        EXPECT_EQ(finding_.IsEnclosed(kEnclosureGoal, 30, 0), enclosed) << openRight;
        EXPECT_EQ(GetPendingPathSearch().area.left, 1);
        EXPECT_EQ(GetPendingPathSearch().area.right, openRight + 1);
    }
}

TEST_F(PathFindingTest, AProbePastTheRightEdgeReachesAGoalWhoseOnlyWayInIsTheFarLeftColumn) {
    // Around the goal (0, 0) no row is open and column 6, the last, is: the right side lies past the map, at 7, and
    // the probe is (7, 0). The goal's only way in is (0, 1), a cell of the far-left column one row below the probe.
    // The route (7, 0) -> (2, 0) -> (2, 1) -> (0, 1) -> (0, 0) exists, so the goal is not enclosed.
    map_.Draw({".#.....", "...#...", "##...#.", "..#.#.."});
    EXPECT_FALSE(finding_.IsEnclosed(kEnclosureGoal, 0, 0));
    EXPECT_EQ(GetPendingPathSearch().area.right, 7);
    EXPECT_EQ(GetPendingPathSearch().area.left, -1);
    // Walled off at (1, 1), the goal is enclosed.
    map_.Draw({".#.....", ".#.#...", "##...#.", "..#.#.."});
    EXPECT_TRUE(finding_.IsEnclosed(kEnclosureGoal, 0, 0));
}

TEST_F(PathFindingTest, AnOccupiedGoalLeadsToTheMostDiagonalFreeCellOnTheUnitsSide) {
    // Around the hostile goal (6, 4), (5, 4) and (6, 3) lie seven steps from the unit; (5, 4) is the more diagonal.
    Coordinator* unit = map_.Draw({"........", ".U......", "........", "......+.", ".....+x.", "........"});
    ASSERT_TRUE(NearestFreeCellAroundUnit(6, 4, x_, y_));
    EXPECT_EQ(x_, 5);
    EXPECT_EQ(y_, 4);
    int32_t x = -1;
    int32_t y = -1;
    ASSERT_TRUE(GetCPathPlan()->PlanMove(unit, 6, 4, x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(GetAiWork().memoryX, 6);  // the goal itself is remembered
    EXPECT_EQ(GetAiWork().memoryY, 4);
    // Next to the goal there is nothing to look for.
    EXPECT_FALSE(NearestFreeCellAround(6, 4, x_, y_, 6, 5));
}

TEST_F(PathFindingTest, AnAreaResultOneStepFartherStaysAndTwoStepsFartherIsReplaced) {
    // The goal (7, 2) is walled in: no move toward it, the enclosed goal stops the area search, and the best
    // reachable cell of the plan's area (its last column and row not scanned) is the answer unless a move cell lies
    // two steps nearer the goal. The nearest move cell is (3, 2), four steps away.
    const std::vector<std::string> picture = {"U+++......", "++++..###.", "++++..#.#.", "++++..###.",
                                              ".........."};
    const struct {
        SearchArea area;
        int32_t x, y;
    } cases[] = {
        {{0, 0, 3, 3}, 2, 2},  // (2, 2), five steps: one farther, it stays
        {{0, 0, 2, 3}, 3, 2},  // (1, 2), six steps: replaced
    };
    for (const auto& c : cases) {
        Coordinator* unit = map_.Draw(picture);
        CPathPlan& plan = *GetCPathPlan();
        ASSERT_TRUE(plan.SetupPlan(unit, 7, 2, &c.area));
        ASSERT_EQ(plan.PlanMoveCore(), 1);
        ASSERT_TRUE(finding_.GoalEnclosed());
        int32_t x = -1;
        int32_t y = -1;
        ASSERT_TRUE(plan.GetResult(x, y));
        EXPECT_EQ(x, c.x) << c.area.right;
        EXPECT_EQ(y, c.y) << c.area.right;
    }
}

TEST_F(PathFindingTest, CellChoicesNearTheTarget) {
    Coordinator* unit = map_.Draw({"......", "..+...", "..U+x.", "......"});
    Coordinator* target = map_.units.Unit(4, 2, aitest::kTargetSide);
    // Already within the range asked for: nothing to look for.
    EXPECT_FALSE(MoveCellAtRange(target, 2, true, x_, y_));
    EXPECT_FALSE(MoveCellAtRange(target, 3, true, x_, y_));
    ASSERT_TRUE(MoveCellAtRange(target, 1, false, x_, y_));
    EXPECT_EQ(x_, 3);
    EXPECT_EQ(y_, 2);
    EXPECT_FALSE(MoveCellAtRange(nullptr, 1, false, x_, y_));

    // The nearest reachable cell is no nearer the target than (3, 2) itself: -4; from the unit's own cell it is a step.
    EXPECT_EQ(StepTowardIfCloser(3, 2, 4, 2, x_, y_), -4);
    EXPECT_EQ(StepTowardIfCloser(2, 2, 4, 2, x_, y_), 1);
    EXPECT_EQ(x_, 3);
    EXPECT_EQ(y_, 2);
    EXPECT_EQ(CompareCellDistances(2, 2, 4, 2, 3, 2), -1);
    EXPECT_EQ(CompareCellDistances(3, 2, 4, 2, 2, 2), 1);
    EXPECT_EQ(CompareCellDistances(3, 1, 4, 2, 3, 3), 0);

    AiCellDistance list[4];
    int32_t count = 0;
    ASSERT_TRUE(MoveCellsByDistance(4, 2, list, count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(list[0].x, 3);
    EXPECT_EQ(list[1].y, 1);
    (void)unit;
}

TEST_F(PathFindingTest, EdgeCellsRunOutwardAlongTheEdgeAndAtACornerOneWay) {
    map_.Draw({".....", ".....", ".....", "....."});
    const struct {
        int32_t kind, x, y;
        std::vector<std::pair<int32_t, int32_t>> cells;
    } cases[] = {
        {101, 0, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {103, 2, 0, {{2, 3}, {3, 3}, {1, 3}, {4, 3}, {0, 3}}},
        {102, 1, 3, {{4, 3}, {4, 2}, {4, 1}, {4, 0}}},
        {104, 0, 1, {{0, 1}, {0, 2}, {0, 0}, {0, 3}}},
        {100, 0, 1, {}},
        {101, 5, 0, {}},
    };
    for (const auto& c : cases) {
        std::vector<AiCellDistance> list;
        EXPECT_EQ(EdgeCells(list, c.kind, c.x, c.y), !c.cells.empty()) << c.kind;
        std::vector<std::pair<int32_t, int32_t>> got;
        for (const AiCellDistance& cell : list) got.emplace_back(cell.x, cell.y);
        EXPECT_EQ(got, c.cells) << c.kind;
    }
}

}  // namespace

namespace {

TEST(GoalDirectionTest, StraightAndSlantedOffsetsGiveTheNearerAxisInSinglePrecision) {
    const struct {
        int32_t dx, dy, direction;
    } cases[] = {
        {0, -3, 3}, {-2, 0, 0}, {0, 5, 1}, {4, 0, 2},     // straight
        {3, -1, 2}, {1, -3, 3}, {-3, -1, 0},              // upward: cos above 0.70710677 right, below its negative left
        {-3, 2, 0}, {1, 3, 1}, {3, 1, 2},                 // downward
        {1, -1, 3}, {-1, -1, 0}, {1, 1, 2}, {-1, 1, 1},   // exact diagonals: the cosine equals the bound, not above it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetGoalDirection(5, 5, 5 + c.dx, 5 + c.dy), c.direction) << c.dx << "," << c.dy;
        EXPECT_EQ(GetDirectionBetweenCells(5, 5, 5 + c.dx, 5 + c.dy), c.direction) << c.dx << "," << c.dy;
    }
    EXPECT_EQ(GetDirectionBetweenCells(5, 5, 5, 5), 255);
}

}  // namespace
