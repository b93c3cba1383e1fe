// The flood fill on synthetic grids: which path a cell keeps, budgets, blocked cells, the outline and the frontier's
// room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/movement/move_range_search.h"

namespace {

// Per-cell costs, passability and energy of a synthetic map: every cell costs 10 and no energy unless set.
struct SyntheticMap {
    int32_t width;
    int32_t height;
    std::vector<int32_t> cost;
    std::vector<int32_t> pass;
    std::vector<int32_t> energy;

    SyntheticMap(int32_t w, int32_t h, int32_t cellCost = 10)
        : width(w), height(h), cost(static_cast<size_t>(w * h), cellCost), pass(static_cast<size_t>(w * h), 0),
          energy(static_cast<size_t>(w * h), 0) {}
    size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(x + y * width); }

    static const SyntheticMap& Of(const void* context) { return *static_cast<const SyntheticMap*>(context); }
    static int32_t Cost(int32_t x, int32_t y, const void* c) { return Of(c).cost[Of(c).Index(x, y)]; }
    static int32_t Pass(int32_t x, int32_t y, const void* c) { return Of(c).pass[Of(c).Index(x, y)]; }
    static int32_t Energy(int32_t x, int32_t y, const void* c) { return Of(c).energy[Of(c).Index(x, y)]; }

    MoveRangeGrid Grid(int16_t startX, int16_t startY, int32_t budget, int16_t energyBudget = 100) const {
        MoveRangeGrid grid;
        grid.cost = Cost;
        grid.pass = Pass;
        grid.energy = Energy;
        grid.context = this;
        grid.width = static_cast<uint16_t>(width);
        grid.height = static_cast<uint16_t>(height);
        grid.budget = budget;
        grid.energyBudget = energyBudget;
        grid.startX = startX;
        grid.startY = startY;
        return grid;
    }
};

struct CellSetting {
    int16_t x;
    int16_t y;
    int32_t cost;
    int32_t pass;
    int32_t energy;
};

// Two paths of equal movement reach the target; which one the target keeps shows in the direction it was entered by.
TEST(MoveRangeSearchTest, EqualMovementLeftIsDecidedByEnergyStepsZoneTurnsThenTheLaterPath) {
    struct Case {
        const char* name;
        int32_t width;
        int32_t height;
        int16_t targetX;
        int16_t targetY;
        std::vector<CellSetting> cells;
        int32_t arrivedBy;
    };
    // 2 x 2 from (0, 0) to (1, 1): the path by (1, 0) is found first and enters going down, the path by (0, 1) later
    // and enters going right.
    const Case cases[] = {
        {"a full tie goes to the later path", 2, 2, 1, 1, {}, kMoveRight},
        {"more energy left wins", 2, 2, 1, 1, {{0, 1, 10, 0, 1}}, kMoveDown},
        {"fewer zone cells win", 2, 2, 1, 1, {{0, 1, 10, kPassZone, 0}}, kMoveDown},
        // 3 x 2 from (0, 0) to (2, 0): right, right (2 steps, through a zone cell) against down, right, right, up
        // over free cells (4 steps, no zone cell): fewer steps win before zone cells count.
        {"fewer steps win before fewer zone cells",
         3,
         2,
         2,
         0,
         {{1, 0, 10, kPassZone, 0}, {1, 1, 0, 0, 0}, {2, 1, 0, 0, 0}},
         kMoveRight},
        // 3 x 2 from (0, 0) to (2, 1) with (0, 1) blocked: right, right, down (1 turn) before right, down, right
        // (2 turns, found later).
        {"fewer turns win", 3, 2, 2, 1, {{0, 1, 10, kPassBlocked, 0}}, kMoveDown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyntheticMap map(c.width, c.height);
        for (const CellSetting& cell : c.cells) {
            map.cost[map.Index(cell.x, cell.y)] = cell.cost;
            map.pass[map.Index(cell.x, cell.y)] = cell.pass;
            map.energy[map.Index(cell.x, cell.y)] = cell.energy;
        }
        MoveRangeGrid grid = map.Grid(0, 0, 100);
        ASSERT_TRUE(grid.Run());
        EXPECT_EQ(grid.At(c.targetX, c.targetY)->arrivedBy, c.arrivedBy);
    }
}

TEST(MoveRangeSearchTest, MoreMovementLeftBeatsFewerSteps) {
    // From (0, 0) to (2, 0): straight through a cell of cost 40 (50 spent) or round it over cells of 10 (40 spent in
    // four steps): the detour leaves 60, the straight path 50.
    SyntheticMap map(3, 2);
    map.cost[map.Index(1, 0)] = 40;
    MoveRangeGrid grid = map.Grid(0, 0, 100);
    ASSERT_TRUE(grid.Run());
    const MoveRangeCell& target = *grid.At(2, 0);
    EXPECT_EQ(target.remaining, 60);
    EXPECT_EQ(target.steps, 4);
    EXPECT_EQ(target.arrivedBy, kMoveUp);
}

TEST(MoveRangeSearchTest, ARangeOfTwentyReachesTwentyCellsInALine) {
    SyntheticMap map(30, 1);
    MoveRangeGrid grid = map.Grid(0, 0, 20 * 10);
    ASSERT_TRUE(grid.Run());
    for (int16_t x = 1; x <= 20; ++x) {
        EXPECT_EQ(grid.At(x, 0)->canStop, 1) << x;
        EXPECT_EQ(grid.At(x, 0)->steps, x);
        EXPECT_EQ(grid.At(x, 0)->remaining, 200 - 10 * x);
    }
    EXPECT_EQ(grid.At(21, 0)->remaining, -1);
    EXPECT_EQ(grid.At(21, 0)->canStop, 0);
    EXPECT_EQ(grid.At(0, 0)->canStop, 0) << "the start is no stop cell";
    EXPECT_EQ(grid.At(0, 0)->arrivedBy, kMoveNone);
}

TEST(MoveRangeSearchTest, BlockedNoStopAndEnergy) {
    // A 5 x 1 line from (0, 0): (2, 0) blocked stops the fill unless the pass mask lets blocked cells in; a no-stop
    // cell is crossed but not a stop; energy runs out after two energy cells.
    SyntheticMap blocked(5, 1);
    blocked.pass[blocked.Index(2, 0)] = kPassBlocked | kPassNoStop;
    MoveRangeGrid grid = blocked.Grid(0, 0, 100);
    ASSERT_TRUE(grid.Run());
    EXPECT_EQ(grid.At(1, 0)->canStop, 1);
    EXPECT_EQ(grid.At(2, 0)->remaining, -1);
    EXPECT_EQ(grid.At(3, 0)->remaining, -1);
    grid.passMask = 1;
    ASSERT_TRUE(grid.Run());
    EXPECT_EQ(grid.At(2, 0)->canStop, 0) << "entered but no stop";
    EXPECT_EQ(grid.At(3, 0)->canStop, 1);

    SyntheticMap energy(5, 1);
    for (int32_t x = 0; x < 5; ++x) energy.energy[energy.Index(x, 0)] = 1;
    grid = energy.Grid(0, 0, 100, 2);
    ASSERT_TRUE(grid.Run());
    EXPECT_EQ(grid.At(2, 0)->energyLeft, 0);
    EXPECT_EQ(grid.At(2, 0)->canStop, 1);
    EXPECT_EQ(grid.At(3, 0)->remaining, -1);
}

TEST(MoveRangeSearchTest, OutlineMarksTheFirstAndLastStopCellOfEveryRowAndColumn) {
    // A 5 x 5 range of two steps from the centre: a diamond without its centre; the cells inside the diamond's
    // border are neither first nor last in their row or column.
    SyntheticMap map(5, 5);
    MoveRangeGrid grid = map.Grid(2, 2, 20);
    ASSERT_TRUE(grid.Run());
    std::string outline;
    std::string stops;
    for (int16_t y = 0; y < 5; ++y) {
        for (int16_t x = 0; x < 5; ++x) {
            outline += grid.At(x, y)->outline != 0 ? '#' : '.';
            stops += grid.At(x, y)->canStop != 0 ? '#' : '.';
        }
        outline += '/';
        stops += '/';
    }
    EXPECT_EQ(stops, "..#../.###./##.##/.###./..#../");
    EXPECT_EQ(outline, "..#../.#.#./#...#/.#.#./..#../");
}

TEST(MoveRangeSearchTest, EachFillLeavesNothingOfTheFillsBeforeIt) {
    // Fills one after the other, wider, narrower and on maps of other sizes; each shows exactly its own range, as a
    // fill on fresh storage would ('#' a stop cell, '.' any other; every cell but the start and the stop cells is
    // unreached). Cells cost 10.
    struct Case {
        const char* name;
        int32_t width;
        int32_t height;
        int16_t startX;
        int16_t startY;
        int32_t budget;
        const char* stops;
        const char* outline;
    };
    const Case cases[] = {
        {"the whole of an 8 x 4 map", 8, 4, 0, 0, 1000, ".#######/########/########/########/",
         ".#######/#......#/#......#/########/"},
        {"two steps on a 5 x 5 map", 5, 5, 2, 2, 20, "..#../.###./##.##/.###./..#../",
         "..#../.#.#./#...#/.#.#./..#../"},
        {"one step from the same cell", 5, 5, 2, 2, 10, "...../..#../.#.#./..#../...../",
         "...../..#../.#.#./..#../...../"},
        {"one step from a corner", 5, 5, 0, 4, 10, "...../...../...../#..../.#.../",
         "...../...../...../#..../.#.../"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyntheticMap map(c.width, c.height);
        MoveRangeGrid grid = map.Grid(c.startX, c.startY, c.budget);
        ASSERT_TRUE(grid.Run());
        std::string stops;
        std::string outline;
        for (int16_t y = 0; y < c.height; ++y) {
            for (int16_t x = 0; x < c.width; ++x) {
                const MoveRangeCell& cell = *grid.At(x, y);
                stops += cell.canStop != 0 ? '#' : '.';
                outline += cell.outline != 0 ? '#' : '.';
                if (cell.canStop == 0 && (x != c.startX || y != c.startY)) {
                    EXPECT_EQ(cell.remaining, -1) << x << ", " << y;
                    EXPECT_EQ(cell.steps, 0) << x << ", " << y;
                    EXPECT_EQ(cell.arrivedBy, kMoveNone) << x << ", " << y;
                }
            }
            stops += '/';
            outline += '/';
        }
        EXPECT_EQ(stops, c.stops);
        EXPECT_EQ(outline, c.outline);
    }
}

TEST(MoveRangeSearchTest, AFrontierHalfFilledByTheLargerColourOfTheMapStaysInItsRoom) {
    // Each half has room for ceil(cells / 2) entries and the end entry. The runs fill a half to the last entry: the
    // two ends of a 3 x 1 line seen from its middle; on free cells walked with no movement left, the fill comes back
    // round to every cell of the start's colour of a 3 x 3 map (the same fill ends when its paths grow longer than
    // the map has cells), and of a 32 x 32 map, the largest. Under the sanitizers an entry past the room runs off its
    // storage.
    struct Case {
        const char* name;
        int32_t width;
        int32_t height;
        int16_t startX;
        int16_t startY;
        int32_t cost;
        int32_t budget;
    };
    const Case cases[] = {
        {"3 x 1 from the middle", 3, 1, 1, 0, 10, 100},
        {"3 x 3 on free cells", 3, 3, 1, 1, 0, 0},
        {"32 x 32 on free cells", 32, 32, 5, 7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyntheticMap map(c.width, c.height, c.cost);
        MoveRangeGrid grid = map.Grid(c.startX, c.startY, c.budget);
        ASSERT_TRUE(grid.Run());
        EXPECT_EQ(MoveFrontierPeakEntries(), MoveFrontierHalfCapacity(c.width * c.height));
        for (int16_t y = 0; y < c.height; ++y) {
            for (int16_t x = 0; x < c.width; ++x) EXPECT_GE(grid.At(x, y)->remaining, 0);
        }
    }
}

TEST(MoveRangeSearchTest, AMapItCannotHoldOrAStartOffTheMapGivesNoRange) {
    SyntheticMap map(3, 3);
    MoveRangeGrid grid = map.Grid(3, 0, 100);
    EXPECT_FALSE(grid.Run());
    EXPECT_EQ(grid.At(1, 0)->remaining, -1);
    SyntheticMap large(64, 17);
    grid = large.Grid(0, 0, 100);
    EXPECT_FALSE(grid.Run());
    EXPECT_EQ(grid.At(0, 0), nullptr);
}

}  // namespace
