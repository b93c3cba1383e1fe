// The A* engine on grids drawn as pictures ('#' a wall, '.' open): the route it finds, the order in which it
// expands nodes, and the axis choice that it carries from one expansion and one search to the next.
#include "ai/paths/path_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cell = std::pair<int32_t, int32_t>;

struct Picture {
    explicit Picture(std::vector<std::string> drawn) : rows(std::move(drawn)) {}

    std::vector<std::string> rows;
    Cell goal{-1, -1};
    std::vector<Cell> expanded;  // the nodes expanded, in order (each node's first validity question)

    int32_t Width() const { return static_cast<int32_t>(rows[0].size()); }
    int32_t Height() const { return static_cast<int32_t>(rows.size()); }
    bool Open(int32_t x, int32_t y) const {
        if (x == goal.first && y == goal.second) return true;
        return x >= 0 && y >= 0 && x < Width() && y < Height() && rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != '#';
    }
};

bool PictureValid(const PathNode& current, const PathNode& candidate, void* context) {
    Picture& picture = *static_cast<Picture*>(context);
    const Cell from{current.x, current.y};
    if (picture.expanded.empty() || picture.expanded.back() != from) picture.expanded.push_back(from);
    return picture.Open(candidate.x, candidate.y);
}

class PathSearchTest : public testing::Test {
protected:
    PathSearchTest() { ResetPathSearchOrdering(); }
    ~PathSearchTest() override { ResetPathSearchOrdering(); }

    bool Run(Picture& picture, Cell start, Cell goal) {
        picture.goal = goal;
        picture.expanded.clear();
        search_.ReserveNodes(picture.Width() * picture.Height());
        search_.valid = PictureValid;
        search_.context = &picture;
        search_.rowLength = picture.Width();
        return search_.Search(start.first, start.second, goal.first, goal.second);
    }
    // The route from the start to the goal.
    std::vector<Cell> Route() const {
        std::vector<Cell> route;
        for (const PathNode* node = search_.BestNode(); node != nullptr; node = node->parent) {
            route.insert(route.begin(), Cell{node->x, node->y});
        }
        return route;
    }

    PathSearch search_;
};

Picture Open4x4() { return Picture({"....", "....", "....", "...."}); }

TEST_F(PathSearchTest, StartOnTheGoalIsARouteOfOneNodeWithoutExpansion) {
    Picture picture = Open4x4();
    ASSERT_TRUE(Run(picture, {2, 1}, {2, 1}));
    EXPECT_EQ(Route(), (std::vector<Cell>{{2, 1}}));
    EXPECT_TRUE(picture.expanded.empty());
    EXPECT_EQ(search_.BestNode()->parent, nullptr);
}

TEST_F(PathSearchTest, AmongEqualFTheNewestNodeIsExpandedFirst) {
    // The wall stops the straight step; the three other neighbours of the start all have f = 4, and the one tried
    // last (the left one, by the order for a goal to the right) is expanded next.
    Picture picture({".....", ".S#G.", "....."});
    ASSERT_TRUE(Run(picture, {1, 1}, {3, 1}));
    ASSERT_GE(picture.expanded.size(), 2u);
    EXPECT_EQ(picture.expanded[0], (Cell{1, 1}));
    EXPECT_EQ(picture.expanded[1], (Cell{0, 1}));
    EXPECT_EQ(Route().size(), 5u);  // around the wall: four steps
}

TEST_F(PathSearchTest, AnUnreachableGoalExpandsEveryAdmittedCellOnceAndFails) {
    Picture picture({".....", ".....", ".....", "....#", "...#."});
    EXPECT_FALSE(Run(picture, {0, 0}, {4, 4}));
    EXPECT_EQ(search_.BestNode(), nullptr);
    // 25 cells less the two walls and the walled-in goal.
    EXPECT_EQ(picture.expanded.size(), 22u);
    std::vector<Cell> sorted = picture.expanded;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST_F(PathSearchTest, DiagonalGoalsGiveStaircasesThatDependOnTheCarriedAxisChoice) {
    const std::vector<Cell> fromReset{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}};
    Picture picture = Open4x4();
    ASSERT_TRUE(Run(picture, {0, 0}, {3, 3}));
    EXPECT_EQ(Route(), fromReset);
    // Its last expansion went straight down: the same search again takes the same route.
    ASSERT_TRUE(Run(picture, {0, 0}, {3, 3}));
    EXPECT_EQ(Route(), fromReset);

    // A failed search whose one expansion chose the vertical axis toward the lower right flips the next search's
    // first choice, and the staircase starts downward.
    Picture walled({".#..", "#...", "....", "...."});
    EXPECT_FALSE(Run(walled, {0, 0}, {3, 3}));
    ASSERT_TRUE(Run(picture, {0, 0}, {3, 3}));
    EXPECT_EQ(Route(), (std::vector<Cell>{{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}}));

    // With the reset the first route comes back.
    ResetPathSearchOrdering();
    ASSERT_TRUE(Run(picture, {0, 0}, {3, 3}));
    EXPECT_EQ(Route(), fromReset);
}

TEST_F(PathSearchTest, CostlyCellsAreWalkedAroundAndAPoolTooSmallFails) {
    // Entering a '~' cell costs 4: the route bends around the marsh instead of crossing it.
    Picture picture({".....", ".~~~.", "S~~~G", ".~~~.", "....."});
    search_.cost = [](const PathNode&, const PathNode& to, void* context) -> int32_t {
        const Picture& p = *static_cast<const Picture*>(context);
        return p.rows[static_cast<std::size_t>(to.y)][static_cast<std::size_t>(to.x)] == '~' ? 4 : 1;
    };
    ASSERT_TRUE(Run(picture, {0, 2}, {4, 2}));
    const std::vector<Cell> route = Route();
    EXPECT_EQ(route.size(), 9u);  // two steps out, four along the edge, two back in
    for (const Cell& cell : route) {
        EXPECT_NE(picture.rows[static_cast<std::size_t>(cell.second)][static_cast<std::size_t>(cell.first)], '~');
    }

    // A pool of two nodes cannot hold the search: it fails instead of writing past the pool.
    PathSearch small;
    small.ReserveNodes(2);
    small.rowLength = 5;
    EXPECT_FALSE(small.Search(0, 0, 4, 4));
    EXPECT_EQ(small.BestNode(), nullptr);
}

TEST_F(PathSearchTest, AWeightedGridGivesTheCheapestRouteWhoseCostIsTheGoalsCost) {
    // Each digit is the cost of entering its cell. From (0, 4) up to (0, 0) the left column costs 2 + 2 + 3 + 2 = 9;
    // every route through the right column costs at least 10. On the way (1, 2) is closed before a cheaper way into it
    // turns up, and the improvement passed on beyond it must count each step's own cost: counted as 1, (0, 1) would
    // take the dearer way through (1, 1) and the goal's cost would no longer be its route's.
    Picture picture({"23", "31", "21", "22", "21"});
    search_.cost = [](const PathNode&, const PathNode& to, void* context) -> int32_t {
        const Picture& p = *static_cast<const Picture*>(context);
        return p.rows[static_cast<std::size_t>(to.y)][static_cast<std::size_t>(to.x)] - '0';
    };
    ASSERT_TRUE(Run(picture, {0, 4}, {0, 0}));
    EXPECT_EQ(Route(), (std::vector<Cell>{{0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}}));
    EXPECT_EQ(search_.BestNode()->g, 9);
    // Every node's cost is its parent's plus the step into it.
    for (const PathNode* node = search_.BestNode(); node->parent != nullptr; node = node->parent) {
        const char digit = picture.rows[static_cast<std::size_t>(node->y)][static_cast<std::size_t>(node->x)];
        EXPECT_EQ(node->g, node->parent->g + (digit - '0')) << node->x << ", " << node->y;
    }
}

TEST_F(PathSearchTest, AnOpenNodeReachedMoreCheaplyMovesUpTheOpenListAndTheRouteIsTheCheapest) {
    // The AI's step costs, 1 and 2. From (1, 0) down to (0, 4) the right column and then left costs
    // 2 + 1 + 1 + 1 + 1 = 6; the left column costs 1 + 1 + 2 + 2 + 1 = 7. (1, 2) is first reached from (0, 2) at cost
    // 5, then from (1, 1) at cost 3, and (1, 3) likewise: left where their first f placed them, they would come after
    // the goal reached along the left column.
    Picture picture({"11", "12", "21", "21", "11"});
    search_.cost = [](const PathNode&, const PathNode& to, void* context) -> int32_t {
        const Picture& p = *static_cast<const Picture*>(context);
        return p.rows[static_cast<std::size_t>(to.y)][static_cast<std::size_t>(to.x)] - '0';
    };
    ASSERT_TRUE(Run(picture, {1, 0}, {0, 4}));
    EXPECT_EQ(Route(), (std::vector<Cell>{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {0, 4}}));
    EXPECT_EQ(search_.BestNode()->g, 6);
}

}  // namespace
