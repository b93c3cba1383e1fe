// The influence map over units placed by hand on a 16 x 16 map: the sums of the weights, the map's edges, and the
// tables a query fills.
#include "ai/cells/influence_map.h"
#include "ai/turn/ai_turn.h"
#include "data/ai/ai_unit_list.h"

#include "ai/ai_units.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using aitest::AiUnits;
using aitest::kTargetSide;
using ns_Mt::CInfluenceMap;
using ns_Mt::InfluenceCell;
using vela::mt::Coordinator;

class InfluenceMapTest : public testing::Test {
protected:
    // Builds the map for `acting` over every unit on the map, as the think routines fill the AI's unit list.
    CInfluenceMap& Build(Coordinator* acting) {
        vela::mt::CListUnit* list = vela::mt::CListUnit::Instance();
        EXPECT_TRUE(list->FillAllMapUnits());
        CInfluenceMap& map = *GetCInfluenceMap();
        EXPECT_TRUE(map.Build(acting, list));
        return map;
    }
    static std::vector<std::pair<int, int>> Cells(const CInfluenceMap& map, int32_t kind) {
        std::span<const InfluenceCell> table;
        map.GetInfluenceTable(kind, table, 0);
        std::vector<std::pair<int, int>> cells;
        for (const InfluenceCell& cell : table) cells.emplace_back(cell.x, cell.y);
        return cells;
    }

    AiUnits units_;
};

TEST_F(InfluenceMapTest, FriendlyAndHostileWeightsAddUp) {
    // Neighbours: 1 - 0.8 on the friendly unit's cell, 0.8 - 1 on the hostile one's.
    Coordinator* acting = units_.Unit(5, 5);
    units_.Unit(6, 5, kTargetSide);
    // Two hostile units three steps apart, far from the acting unit.
    units_.Unit(8, 12, kTargetSide);
    units_.Unit(11, 12, kTargetSide);

    const CInfluenceMap& map = Build(acting);
    ASSERT_TRUE(map.IsBuilt());
    EXPECT_FLOAT_EQ(map.Value(5, 5), 0.2f);
    EXPECT_FLOAT_EQ(map.Value(6, 5), -0.2f);
    EXPECT_FLOAT_EQ(map.Value(5, 4), 0.8f - 0.64f);
    EXPECT_FLOAT_EQ(map.Value(9, 12), -(0.8f + 0.64f));
    EXPECT_FLOAT_EQ(map.Value(10, 12), -(0.64f + 0.8f));
    EXPECT_FLOAT_EQ(map.Value(1, 12), 0.0f);  // six steps or more from every unit
}

TEST_F(InfluenceMapTest, CellsNearTheEdgeTakeOnlyTheWeightsInsideTheGrid) {
    // A unit in the corner: the quarter of its diamond inside the map is (d + 1) cells at each distance d.
    Coordinator* acting = units_.Unit(0, 0);
    const CInfluenceMap& map = Build(acting);
    float sum = 0.0f;
    for (int32_t y = 0; y < map.Height(); ++y) {
        for (int32_t x = 0; x < map.Width(); ++x) sum += map.Value(x, y);
    }
    EXPECT_NEAR(sum, 1.0f + 2 * 0.8f + 3 * 0.64f + 4 * 0.512f + 5 * 0.4096f + 6 * 0.32768f, 1e-5f);
    EXPECT_FLOAT_EQ(map.Value(5, 0), 0.32768f);
    EXPECT_FLOAT_EQ(map.Value(15, 0), 0.0f);  // nothing wraps into the previous row's end
    EXPECT_FLOAT_EQ(map.Value(15, 15), 0.0f);
    EXPECT_FLOAT_EQ(map.Value(-1, 0), 0.0f);
}

TEST_F(InfluenceMapTest, AQueryRanksTheCellsOrKeepsTheirColumnOrder) {
    Coordinator* acting = units_.Unit(8, 8);
    units_.Unit(9, 8, kTargetSide);
    CInfluenceMap& map = Build(acting);
    // Around the acting unit within one step: (7, 8), (8, 7) and (8, 9) hold 0.8 - 0.64, its own cell 0.2, the
    // hostile unit's cell -0.2.
    ASSERT_TRUE(map.Query(acting, 1, ns_Mt::kInfluenceInColumnOrder));
    using Cell = std::pair<int, int>;
    EXPECT_EQ(Cells(map, ns_Mt::kInfluencePositive), (std::vector<Cell>{{7, 8}, {8, 7}, {8, 8}, {8, 9}}));
    EXPECT_EQ(Cells(map, ns_Mt::kInfluenceNegative), (std::vector<Cell>{{9, 8}}));

    ASSERT_TRUE(map.Query(acting, 1, 1));
    EXPECT_EQ(Cells(map, ns_Mt::kInfluencePositive), (std::vector<Cell>{{8, 8}, {7, 8}, {8, 7}, {8, 9}}));
    EXPECT_EQ(Cells(map, ns_Mt::kInfluenceNegative), (std::vector<Cell>{{9, 8}}));
    std::span<const InfluenceCell> table;
    ASSERT_TRUE(map.GetInfluenceTable(ns_Mt::kInfluenceNegative, table, 6));
    EXPECT_FLOAT_EQ(table[0].value, -0.2f);
    EXPECT_FALSE(map.GetInfluenceTable(3, table, 0));
    EXPECT_TRUE(table.empty());
}

TEST_F(InfluenceMapTest, AQueryWithMoreThan32PositiveCellsKeepsTheStrongest) {
    // A lone unit: 61 positive cells within five steps. The 25 cells within three steps come first, strongest
    // first, then 7 of the 16 cells at four steps in column order.
    Coordinator* acting = units_.Unit(8, 8);
    CInfluenceMap& map = Build(acting);
    ASSERT_TRUE(map.Query(acting, 5, 1));
    std::span<const InfluenceCell> table;
    ASSERT_TRUE(map.GetInfluenceTable(ns_Mt::kInfluencePositive, table, 0));
    ASSERT_EQ(table.size(), 32u);
    EXPECT_FLOAT_EQ(table[0].value, 1.0f);
    EXPECT_FLOAT_EQ(table[24].value, 0.512f);
    using Cell = std::pair<int, int>;
    std::vector<Cell> tail;
    for (std::size_t i = 25; i < 32; ++i) {
        EXPECT_FLOAT_EQ(table[i].value, 0.4096f);
        tail.emplace_back(table[i].x, table[i].y);
    }
    EXPECT_EQ(tail, (std::vector<Cell>{{4, 8}, {5, 7}, {5, 9}, {6, 6}, {6, 10}, {7, 5}, {7, 11}}));
    EXPECT_FALSE(map.GetInfluenceTable(ns_Mt::kInfluenceNegative, table, 0));
    ASSERT_TRUE(map.GetInfluenceTable(ns_Mt::kInfluencePositive, table, 6));
    EXPECT_EQ(table.size(), 6u);
}

TEST_F(InfluenceMapTest, BuildsAndQueriesFailWithoutWhatTheyNeed) {
    Coordinator* acting = units_.Unit(8, 8);
    CInfluenceMap& map = *GetCInfluenceMap();
    vela::mt::CListUnit* list = vela::mt::CListUnit::Instance();
    list->Clear();
    EXPECT_FALSE(map.Build(acting, list));   // empty list
    EXPECT_FALSE(map.Query(acting, 3, 1));   // not built
    ASSERT_TRUE(list->FillAllMapUnits());
    EXPECT_FALSE(map.Build(nullptr, list));  // no acting unit
    EXPECT_FALSE(map.Build(acting, nullptr));
    ASSERT_TRUE(map.Build(acting, list));
    EXPECT_FALSE(map.Query(nullptr, 3, 1));
    EXPECT_FALSE(map.Query(acting, 0, 1));
    // A unit in the corner that was not listed: no influence within two steps of it.
    Coordinator* lone = units_.Unit(0, 15);
    ASSERT_TRUE(map.Build(acting, list));  // the list was filled before `lone` came
    EXPECT_FALSE(map.Query(lone, 2, 1));
    std::span<const InfluenceCell> table;
    EXPECT_FALSE(map.GetInfluenceTable(ns_Mt::kInfluencePositive, table, 0));

    // A failed build forgets the last one; a unit's thinking does too.
    EXPECT_FALSE(map.Build(acting, nullptr));
    EXPECT_FALSE(map.IsBuilt());
    ASSERT_TRUE(map.Build(acting, list));
    ASSERT_TRUE(AiBeginPhase(0));
    CAi::Instance()->Think(acting, false);
    EXPECT_FALSE(map.IsBuilt());
    AiEndPhase();
}

}  // namespace
