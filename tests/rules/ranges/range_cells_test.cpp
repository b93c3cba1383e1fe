#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <set>
#include <utility>
#include <vector>

#include "data/squads/tag_dun.h"
#include "rules/ranges/area_shapes.h"
#include "rules/ranges/range_cells.h"
#include "rules/squads/squad_fixture.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

Cells Area(int x, int y, int minRange, int maxRange, int kind, int direction = 0, int shape = 0, int width = 20,
           int height = 20) {
    std::array<MapCellXY, kAreaCellCapacity> buffer{};
    const int32_t count = GetMapWeaponAreaCells(x, y, minRange, maxRange, kind, direction, shape, width, height, buffer);
    Cells out;
    for (int32_t i = 0; i < count; ++i) out.emplace_back(buffer[static_cast<size_t>(i)].x, buffer[static_cast<size_t>(i)].y);
    return out;
}

std::set<std::pair<int, int>> AsSet(const Cells& cells) { return {cells.begin(), cells.end()}; }

TEST(AreaCellsTest, EveryShapeListsItsCellCountOnAnOpenMap) {
    for (int shape = 1; shape <= kAreaShapeCount; ++shape) {
        const Cells cells = Area(32, 10, 1, 5, kAreaAroundUser, 0, shape, 64, 64);
        EXPECT_EQ(static_cast<int32_t>(cells.size()), AreaShapeCellCounts[static_cast<size_t>(shape - 1)])
            << "shape " << shape;
        EXPECT_EQ(AsSet(cells).size(), cells.size()) << "shape " << shape;  // no cell twice
    }
    // A shape number outside 1..37 means shape 1.
    EXPECT_EQ(Area(32, 10, 1, 5, kAreaAroundUser, 0, 38, 64, 64), Area(32, 10, 1, 5, kAreaAroundUser, 0, 1, 64, 64));
}

TEST(AreaCellsTest, RingsAroundTheOrigin) {
    // Range 1..1: the four neighbours, the ring walk starting west of the top cell.
    EXPECT_EQ(Area(10, 10, 1, 1, kAreaRings), (Cells{{9, 10}, {10, 11}, {11, 10}, {10, 9}}));
    // Min 0 gives the same rings as min 1 for kinds 0 and 1.
    EXPECT_EQ(Area(10, 10, 0, 1, kAreaRings), Area(10, 10, 1, 1, kAreaRings));
    // Range 2..3: 12 + 8 cells, none of the neighbours, the outer ring first.
    const Cells far = Area(10, 10, 2, 3, kAreaRings);
    EXPECT_EQ(far.size(), 20u);
    EXPECT_EQ(far.front(), std::make_pair(9, 8));
    for (const auto& [x, y] : far) EXPECT_GE(std::abs(x - 10) + std::abs(y - 10), 2);
    // In the corner only two neighbours are on the map.
    EXPECT_EQ(Area(0, 0, 1, 1, kAreaRings), (Cells{{0, 1}, {1, 0}}));
    // A disc (kind 2) of 0..1 or 1..1: the origin first, then its four neighbours.
    for (int minRange : {0, 1}) {
        const Cells disc = Area(10, 10, minRange, 1, kAreaDisc);
        ASSERT_EQ(disc.size(), 5u);
        EXPECT_EQ(disc.front(), std::make_pair(10, 10));
    }
}

TEST(AreaCellsTest, DirectionalShapesTurn) {
    // Shape 1 toward larger x from (10, 10).
    Cells expected;
    for (int x = 11; x <= 15; ++x)
        for (int y = 9; y <= 11; ++y) expected.emplace_back(x, y);
    for (int y : {8, 10, 12}) expected.emplace_back(16, y);
    EXPECT_EQ(AsSet(Area(10, 10, 1, 6, kAreaDirectional, 2, 1)), AsSet(expected));
    // The four directions of shape 4 (two columns, four deep).
    EXPECT_EQ(AsSet(Area(10, 10, 1, 4, kAreaDirectional, 0, 4)),
              AsSet({{9, 10}, {9, 11}, {8, 10}, {8, 11}, {7, 10}, {7, 11}, {6, 10}, {6, 11}}));
    EXPECT_EQ(Area(10, 10, 1, 4, kAreaDirectional, 1, 4).front(), std::make_pair(11, 11));
    EXPECT_EQ(Area(10, 10, 1, 4, kAreaDirectional, 3, 4).front(), std::make_pair(9, 9));
}

TEST(AreaCellsTest, RangeNinetyUsesTheLongLine) {
    const Cells line = Area(5, 5, 1, kLongLineRange, kAreaDirectional, 1, 5, 64, 64);
    ASSERT_EQ(static_cast<int32_t>(line.size()), kLongLineCellCount);
    EXPECT_EQ(line[0], std::make_pair(6, 6));  // f 1 at l -1 and 1 first
    EXPECT_EQ(line[1], std::make_pair(4, 6));
    EXPECT_EQ(line[24], std::make_pair(5, 6));  // then the centre line
    EXPECT_EQ(line.back(), std::make_pair(5, 52));
    // On a map 40 high the line ends at the edge: 24 side cells and 34 centre cells.
    EXPECT_EQ(Area(5, 5, 1, kLongLineRange, kAreaAroundUser, 0, 27, 64, 40).size(), 58u);
    // Without a shape the rings stay.
    EXPECT_EQ(Area(32, 32, 1, kLongLineRange, kAreaRings, 0, 0, 64, 64).size(), 64u * 64u - 1u);
}

TEST(AreaCellsTest, TheListNeverRunsPastItsRoom) {
    std::array<MapCellXY, 10> small{};
    EXPECT_EQ(GetMapWeaponAreaCells(10, 10, 1, 5, kAreaRings, 0, 0, 20, 20, small), 10);
    std::array<MapCellXY, kAreaCellCapacity> all{};
    EXPECT_EQ(GetMapWeaponAreaCells(0, 0, 0, 1000, kAreaDisc, 0, 0, 64, 64, all), 64 * 64);
}

class RangeMarksTest : public ruletest::SquadWorld {
protected:
    void SetUp() override {
        SquadWorld::SetUp();
        standin::ResetMapGrid(64, 64);
    }
    static int CountMarks(bool placement = false) {
        int n = 0;
        const MapGrid& grid = GetMapGrid();
        for (int i = 0; i < grid.width * grid.height; ++i) n += placement ? grid.cells[i].placementMark : grid.cells[i].attackMark;
        return n;
    }
};

TEST_F(RangeMarksTest, UnlimitedWeaponMarksEveryCellInReach) {
    vela::mt::Coordinator* unit = Make();
    rask::mt::TagDun* tag = Place(unit, 0, 0, 0);
    Arm(unit, 0, {.minRange = 1, .maxRange = 255});
    BuildWeaponRangeCells(tag, unit, 0, nullptr, true);
    EXPECT_EQ(CountMarks(), 64 * 64 - 1);
    EXPECT_EQ(GetMapGrid().At(0, 0)->attackMark, 0);
    EXPECT_EQ(standin::HighlightedCells().size(), 64u * 64u - 1u);
    EXPECT_EQ(standin::HighlightColour(), kHighlightWeapon);
    // The next weapon's marks replace them.
    Arm(unit, 1, {.minRange = 1, .maxRange = 1});
    BuildWeaponRangeCells(tag, unit, 1, nullptr, true);
    EXPECT_EQ(CountMarks(), 2);
    BuildWeaponRangeCells(tag, unit, 2, nullptr, true);  // an empty slot: nothing
    EXPECT_EQ(CountMarks(), 0);
}

TEST_F(RangeMarksTest, PointAreaWeaponPlacementAndArea) {
    vela::mt::Coordinator* unit = Make();
    rask::mt::TagDun* tag = Place(unit, 0, 20, 20);
    WeaponRecord& weapon = Arm(unit, 0, {.minRange = 2, .maxRange = 5});
    weapon.mapWeaponKind = 2;
    weapon.pointRadius = 2;
    MapWeaponPoint point;
    BuildWeaponRangeCells(tag, unit, 0, &point, true);  // before placement: rings 2..5 carry the placement mark
    EXPECT_EQ(CountMarks(true), 4 * (2 + 3 + 4 + 5));
    EXPECT_EQ(GetMapGrid().At(21, 20)->placementMark, 0);
    BuildWeaponRangeCells(tag, unit, 0, nullptr, true);  // without a point: every cell a placement could hit
    EXPECT_EQ(CountMarks(), 1 + 2 * 7 * 8);
    point = {23, 20, true, -1};
    BuildWeaponRangeCells(tag, unit, 0, &point, true);  // a placed point: the disc of radius 2 around it
    EXPECT_EQ(CountMarks(), 13);
    EXPECT_EQ(standin::HighlightColour(), kHighlightPoint);
    EXPECT_EQ(standin::HighlightedCells().front().x, 23);
}

TEST_F(RangeMarksTest, DirectionalWeaponWithoutADirectionMarksAllFour) {
    vela::mt::Coordinator* unit = Make();
    rask::mt::TagDun* tag = Place(unit, 0, 20, 20);
    WeaponRecord& weapon = Arm(unit, 0, {.minRange = 1, .maxRange = 6});
    weapon.mapWeaponKind = 4;
    weapon.areaShape = 1;
    BuildWeaponRangeCells(tag, unit, 0, nullptr, true);
    EXPECT_EQ(CountMarks(), 4 * 18 - 4);  // neighbouring directions share one diagonal cell each
    EXPECT_EQ(standin::HighlightedCells().size(), 4u * 18u);
    MapWeaponPoint point{0, 0, false, 2};
    BuildWeaponRangeCells(tag, unit, 0, &point, true);
    EXPECT_EQ(CountMarks(), 18);
    EXPECT_EQ(GetMapGrid().At(26, 22)->attackMark, 1);
}

TEST_F(RangeMarksTest, CommandRanges) {
    rask::mt::TagDun* tag = Place(Make(), 0, 10, 10);
    MarkAdjacentCells(tag, true);
    EXPECT_EQ(CountMarks(), 4);
    EXPECT_EQ(standin::HighlightColour(), kHighlightCommand);
    MarkAdjacentCellsWithCentre(tag, true);
    EXPECT_EQ(CountMarks(), 5);
    MarkSupplyRange(tag->Unit(), tag, true);  // no bonus: radius 1
    EXPECT_EQ(CountMarks(), 5);
    MarkExOrderRange(tag, 0, true);  // radius 8
    EXPECT_EQ(CountMarks(), 1 + 2 * 8 * 9);
    MarkExOrderRange(tag, 3, false);  // radius 5, no highlight
    EXPECT_EQ(CountMarks(), 1 + 2 * 5 * 6);
    EXPECT_TRUE(standin::HighlightedCells().empty());
}

}  // namespace
