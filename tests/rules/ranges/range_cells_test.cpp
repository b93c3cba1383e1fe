#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <random>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/squads/tag_dun.h"
#include "rules/ranges/area_shapes.h"
#include "map/map_phase_context.h"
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

// Each shape's number of cells on an open map, as the shape table states them, and no cell twice.
TEST(AreaCellsTest, EveryShapeListsItsCellsOnceOnAnOpenMap) {
    constexpr int kCells[37] = {18, 12, 108, 8,  22, 60, 14, 12, 16, 56, 25,  12, 15, 19, 92, 19, 25, 15, 33,
                                8,  16, 27,  30, 38, 112, 21, 120, 36, 23, 51, 11, 60, 60, 14, 35, 84, 37};
    for (int shape = 1; shape <= 37; ++shape) {
        const Cells cells = Area(32, 10, 1, 5, kAreaAroundUser, 0, shape, 64, 64);
        EXPECT_EQ(static_cast<int>(cells.size()), kCells[shape - 1]) << "shape " << shape;
        EXPECT_EQ(AsSet(cells).size(), cells.size()) << "shape " << shape;
    }
    // A shape number outside 1..37 means shape 1.
    EXPECT_EQ(Area(32, 10, 1, 5, kAreaAroundUser, 0, 38, 64, 64), Area(32, 10, 1, 5, kAreaAroundUser, 0, 1, 64, 64));
}

// Shapes placed cell by cell, in their listed order (forward distance f first, then lateral offset l). Around the
// user a cell (l, f) is at (x - l, y + f); the directions place it at (x - f, y - l), (x - l, y + f), (x + f, y + l)
// and (x + l, y - f).
TEST(AreaCellsTest, ShapesCellByCell) {
    // Shape 2 toward larger x: f 1..2 at l 0, f 3..5 at l -1..1, f 6 at l 0.
    EXPECT_EQ(Area(10, 10, 1, 6, kAreaDirectional, 2, 2),
              (Cells{{11, 10}, {12, 10}, {13, 9}, {13, 10}, {13, 11}, {14, 9}, {14, 10}, {14, 11}, {15, 9}, {15, 10},
                     {15, 11}, {16, 10}}));
    // Shape 11 around the user: a diamond from f 2 to f 8.
    EXPECT_EQ(Area(10, 10, 1, 8, kAreaAroundUser, 0, 11),
              (Cells{{10, 12},
                     {11, 13}, {10, 13}, {9, 13},
                     {12, 14}, {11, 14}, {10, 14}, {9, 14}, {8, 14},
                     {13, 15}, {12, 15}, {11, 15}, {10, 15}, {9, 15}, {8, 15}, {7, 15},
                     {12, 16}, {11, 16}, {10, 16}, {9, 16}, {8, 16},
                     {11, 17}, {10, 17}, {9, 17},
                     {10, 18}}));
    // Shape 19 toward smaller x, whose rows have gaps.
    const Cells shape19 = {{19, 22}, {19, 21}, {19, 20}, {19, 19}, {19, 18},
                           {18, 23}, {18, 22}, {18, 20}, {18, 18}, {18, 17},
                           {17, 23}, {17, 22}, {17, 21}, {17, 20}, {17, 19}, {17, 18}, {17, 17},
                           {16, 24}, {16, 23}, {16, 21}, {16, 20}, {16, 19}, {16, 17}, {16, 16},
                           {15, 24}, {15, 22}, {15, 20}, {15, 18}, {15, 16},
                           {14, 24}, {14, 21}, {14, 19}, {14, 16}};
    EXPECT_EQ(Area(20, 20, 1, 6, kAreaDirectional, 0, 19, 64, 64), shape19);
    // From x 3 only the rows f 1..3 stay on the map: the first 17 cells, 17 columns further left.
    Cells nearEdge;
    for (auto it = shape19.begin(); it != shape19.begin() + 17; ++it) nearEdge.emplace_back(it->first - 17, it->second);
    EXPECT_EQ(Area(3, 20, 1, 6, kAreaDirectional, 0, 19, 64, 64), nearEdge);
    // Shape 29 toward larger y and toward smaller y: no centre cell in the first three rows.
    EXPECT_EQ(Area(10, 10, 1, 6, kAreaDirectional, 1, 29),
              (Cells{{11, 11}, {9, 11}, {11, 12}, {9, 12}, {12, 13}, {11, 13}, {9, 13}, {8, 13},
                     {12, 14}, {11, 14}, {10, 14}, {9, 14}, {8, 14},
                     {12, 15}, {11, 15}, {10, 15}, {9, 15}, {8, 15},
                     {12, 16}, {11, 16}, {10, 16}, {9, 16}, {8, 16}}));
    EXPECT_EQ(Area(10, 10, 1, 6, kAreaDirectional, 3, 29),
              (Cells{{9, 9}, {11, 9}, {9, 8}, {11, 8}, {8, 7}, {9, 7}, {11, 7}, {12, 7},
                     {8, 6}, {9, 6}, {10, 6}, {11, 6}, {12, 6},
                     {8, 5}, {9, 5}, {10, 5}, {11, 5}, {12, 5},
                     {8, 4}, {9, 4}, {10, 4}, {11, 4}, {12, 4}}));
    // Shape 3, the ring of radius 2..7, and shape 6, the disc of radius 5 without its centre.
    std::set<std::pair<int, int>> ring;
    std::set<std::pair<int, int>> disc;
    for (int dx = -7; dx <= 7; ++dx) {
        for (int dy = -7; dy <= 7; ++dy) {
            const int d = std::abs(dx) + std::abs(dy);
            if (d >= 2 && d <= 7) ring.emplace(20 + dx, 20 + dy);
            if (d >= 1 && d <= 5) disc.emplace(20 + dx, 20 + dy);
        }
    }
    EXPECT_EQ(AsSet(Area(20, 20, 1, 7, kAreaAroundUser, 0, 3, 64, 64)), ring);
    EXPECT_EQ(AsSet(Area(20, 20, 1, 5, kAreaAroundUser, 0, 6, 64, 64)), disc);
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

// Rings listed on maps of many sizes, from centres on, near and off the map, are the cells of the full ring walk
// (from the top cell, r steps toward each of the west, south, east and north corners) that lie on the map, in
// walk order.
TEST(AreaCellsTest, RingsListTheWalksCellsOnTheMapInWalkOrder) {
    auto walked = [](int x, int y, int minRange, int maxRange, int width, int height) {
        constexpr int kSteps[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        Cells out;
        for (int r = std::min(maxRange, 128); r > std::max(minRange - 1, 0); --r) {
            int cx = x;
            int cy = y - r;
            for (const auto& step : kSteps) {
                for (int i = 0; i < r; ++i) {
                    cx += step[0];
                    cy += step[1];
                    if (cx >= 0 && cy >= 0 && cx < width && cy < height) out.emplace_back(cx, cy);
                }
            }
        }
        return out;
    };
    struct Case {
        int x, y, minRange, maxRange, width, height;
    };
    const Case cases[] = {
        {10, 10, 1, 60, 20, 20}, {0, 0, 1, 9, 64, 64},    {63, 63, 3, 60, 64, 64}, {32, 5, 2, 40, 64, 64},
        {-5, 3, 1, 12, 16, 16},  {40, 70, 1, 90, 64, 64}, {3, 3, 1, 5, 1, 7},      {2, 2, 1, 4, 0, 9},
        {7, 1, 4, 4, 9, 3},      {100, -100, 1, 255, 64, 64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Area(c.x, c.y, c.minRange, c.maxRange, kAreaRings, 0, 0, c.width, c.height),
                  walked(c.x, c.y, c.minRange, c.maxRange, c.width, c.height))
            << c.x << ", " << c.y << " range " << c.minRange << ".." << c.maxRange << " on " << c.width << " x "
            << c.height;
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
        ResetMapPhaseContext();
        ResetMapCellGrid(64, 64);
    }
    // Colour 1 of the range highlight, R G B A.
    static std::vector<int> HighlightColour() {
        const uint8_t* c = RangeHighlight().Colour1();
        return {c[0], c[1], c[2], c[3]};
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
    // The range highlight holds 1024 cells; the rest are refused.
    EXPECT_EQ(RangeHighlight().Cells().size(), 1024u);
    EXPECT_EQ(HighlightColour(), (std::vector<int>{0, 160, 255, 160}));
    // The next weapon's marks replace them.
    Arm(unit, 1, {.minRange = 1, .maxRange = 1});
    BuildWeaponRangeCells(tag, unit, 1, nullptr, true);
    EXPECT_EQ(CountMarks(), 2);
    BuildWeaponRangeCells(tag, unit, 2, nullptr, true);  // an empty slot: nothing
    EXPECT_EQ(CountMarks(), 0);
}

// Clearing the marks leaves none, however they came: after the grid was made again (smaller, or many times over
// with marks on each), and for placement marks beside attack marks.
TEST_F(RangeMarksTest, EveryMarkIsClearedAfterTheGridIsMadeAgain) {
    vela::mt::Coordinator* unit = Make();
    rask::mt::TagDun* tag = Place(unit, 0, 0, 0);
    Arm(unit, 0, {.minRange = 1, .maxRange = 255});
    Arm(unit, 1, {.minRange = 1, .maxRange = 1});
    BuildWeaponRangeCells(tag, unit, 0, nullptr, false);
    ResetMapCellGrid(20, 10);
    BuildWeaponRangeCells(tag, unit, 0, nullptr, false);
    EXPECT_EQ(CountMarks(), 20 * 10 - 1);
    BuildWeaponRangeCells(tag, unit, 1, nullptr, false);
    EXPECT_EQ(CountMarks(), 2);

    // A row marked again on each new grid: more marks than a clear keeps track of, so the clear after them goes over
    // the whole map, the cell marked last included.
    std::vector<MapCellXY> row;
    for (int16_t x = 0; x < 64; ++x) row.push_back({x, 0});
    for (int i = 0; i < 129; ++i) {  // 129 x 64 cells: more than twice the largest map
        ResetMapCellGrid(64, 1);
        MarkCellsAttackRange(row, false);
    }
    ResetMapCellGrid(64, 64);
    const MapCellXY last[] = {{5, 5}};
    MarkCellsAttackRange(last, false);
    BuildWeaponRangeCells(tag, unit, 1, nullptr, false);
    EXPECT_EQ(CountMarks(), 2);
    EXPECT_EQ(GetMapGrid().At(1, 0)->attackMark, 1);
    EXPECT_EQ(GetMapGrid().At(0, 1)->attackMark, 1);

    // Placement marks go only when asked for, attack marks every time.
    MarkAreaCells(5, 5, 0, 1, kAreaDisc, 0, 0, false, true);
    EXPECT_EQ(CountMarks(true), 5);
    EXPECT_EQ(CountMarks(), 0);
    MarkAreaCells(5, 5, 1, 1, kAreaRings, 0, 0, false, false);
    EXPECT_EQ(CountMarks(true), 5);
    EXPECT_EQ(CountMarks(), 4);
    ClearAreaMarks(false);
    EXPECT_EQ(CountMarks(true), 5);
    EXPECT_EQ(CountMarks(), 0);
    ClearAreaMarks(true);
    EXPECT_EQ(CountMarks(true), 0);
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
    EXPECT_EQ(HighlightColour(), (std::vector<int>{255, 40, 255, 160}));
    EXPECT_EQ(RangeHighlight().Cells().front().x, 23);
}

TEST_F(RangeMarksTest, DirectionalWeaponWithoutADirectionMarksAllFour) {
    vela::mt::Coordinator* unit = Make();
    rask::mt::TagDun* tag = Place(unit, 0, 20, 20);
    WeaponRecord& weapon = Arm(unit, 0, {.minRange = 1, .maxRange = 6});
    weapon.mapWeaponKind = 4;
    weapon.areaShape = 1;
    BuildWeaponRangeCells(tag, unit, 0, nullptr, true);
    EXPECT_EQ(CountMarks(), 4 * 18 - 4);  // neighbouring directions share one diagonal cell each
    EXPECT_EQ(RangeHighlight().Cells().size(), 4u * 18u);
    MapWeaponPoint point{0, 0, false, 2};
    BuildWeaponRangeCells(tag, unit, 0, &point, true);
    EXPECT_EQ(CountMarks(), 18);
    EXPECT_EQ(GetMapGrid().At(26, 22)->attackMark, 1);
}

TEST_F(RangeMarksTest, CommandRanges) {
    rask::mt::TagDun* tag = Place(Make(), 0, 10, 10);
    MarkAdjacentCells(tag, true);
    EXPECT_EQ(CountMarks(), 4);
    EXPECT_EQ(HighlightColour(), (std::vector<int>{0, 160, 255, 160}));
    MarkAdjacentCellsWithCentre(tag, true);
    EXPECT_EQ(CountMarks(), 5);
    MarkSupplyRange(tag->Unit(), tag, true);  // no bonus: radius 1
    EXPECT_EQ(CountMarks(), 5);
    MarkExOrderRange(tag, 0, true);  // radius 8
    EXPECT_EQ(CountMarks(), 1 + 2 * 8 * 9);
    MarkExOrderRange(tag, 3, false);  // radius 5, no highlight
    EXPECT_EQ(CountMarks(), 1 + 2 * 5 * 6);
    EXPECT_TRUE(RangeHighlight().Cells().empty());
}

// Marking an area as its walk goes (rings marked row by row, walked in order only for the highlight) leaves the
// marks, their bits and the highlight that listing the area's cells and marking the list did: random areas of
// every kind on random map sizes, with highlights that hold no, some or all of the cells, one after the other
// without clearing between (a directional area in all four directions overlaps itself).
TEST_F(RangeMarksTest, MarkingAnAreaAsItIsWalkedMatchesMarkingItsList) {
    struct Marks {
        std::vector<uint8_t> attack;
        std::vector<uint8_t> placement;
        std::vector<std::pair<int, int>> shown;
    };
    auto snapshot = [] {
        Marks marks;
        const MapGrid& grid = GetMapGrid();
        for (int i = 0; i < grid.width * grid.height; ++i) {
            marks.attack.push_back(grid.cells[i].attackMark);
            marks.placement.push_back(grid.cells[i].placementMark);
        }
        for (const MapHighlightCell& cell : RangeHighlight().Cells()) marks.shown.emplace_back(cell.x, cell.y);
        return marks;
    };
    // The same area listed in full, then the list marked.
    auto markListed = [](int x, int y, int minRange, int maxRange, int kind, int direction, int shape, bool highlight,
                         bool placement) {
        ClearAreaMarks(placement);
        const MapGrid& grid = GetMapGrid();
        std::vector<MapCellXY> cells(kAreaCellCapacity);
        for (int d = direction == -1 ? 0 : direction; d <= (direction == -1 ? 3 : direction); ++d) {
            const int32_t n = GetMapWeaponAreaCells(x, y, minRange, maxRange, kind, d, shape, grid.width, grid.height,
                                                    cells);
            const std::span<const MapCellXY> listed(cells.data(), static_cast<size_t>(n));
            if (placement) {
                MarkCellsPlacement(listed, highlight);
            } else {
                MarkCellsAttackRange(listed, highlight);
            }
        }
    };
    std::mt19937 rng(55);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    constexpr int kKinds[] = {kAreaRings, kAreaAroundUser, kAreaDisc, kAreaDirectional};
    constexpr uint16_t kRooms[] = {0, 5, 300, 1024};
    for (int round = 0; round < 400; ++round) {
        if (round % 25 == 0) ResetMapCellGrid(static_cast<uint16_t>(1 + pick(64)), static_cast<uint16_t>(1 + pick(64)));
        RangeHighlight().Reset(kRooms[pick(4)]);
        const int kind = kKinds[pick(4)];
        const int shape = kind == kAreaRings || pick(3) == 0 ? 0 : 1 + pick(kAreaShapeCount + 1);
        const int x = pick(80) - 8;
        const int y = pick(80) - 8;
        const int minRange = pick(5);
        const int maxRange = pick(6) == 0 ? (pick(2) == 0 ? 255 : kLongLineRange) : minRange + pick(20);
        const int direction = kind == kAreaDirectional ? pick(5) - 1 : 0;
        const bool highlight = pick(4) != 0;
        const bool placement = pick(5) == 0;
        markListed(x, y, minRange, maxRange, kind, direction, shape, highlight, placement);
        const Marks listed = snapshot();
        MarkAreaCells(x, y, minRange, maxRange, kind, direction, shape, highlight, placement);
        const Marks walked = snapshot();
        const std::string what = "round " + std::to_string(round) + ": kind " + std::to_string(kind) + " shape " +
                                 std::to_string(shape) + " at " + std::to_string(x) + ", " + std::to_string(y) +
                                 " range " + std::to_string(minRange) + ".." + std::to_string(maxRange);
        ASSERT_EQ(walked.attack, listed.attack) << what;
        ASSERT_EQ(walked.placement, listed.placement) << what;
        ASSERT_EQ(walked.shown, listed.shown) << what;
        // The bits say what the grid says.
        const MapGrid& grid = GetMapGrid();
        const auto rows = AttackMarkRows();
        for (int cy = 0; cy < grid.height; ++cy) {
            for (int cx = 0; cx < grid.width; ++cx) {
                ASSERT_EQ(IsAttackMarkRowBitSet(rows, static_cast<int16_t>(cx), static_cast<int16_t>(cy)),
                          grid.At(cx, cy)->attackMark != 0)
                    << what << ": cell " << cx << ", " << cy;
            }
        }
        for (const auto& [cx, cy] : {std::pair<int16_t, int16_t>{-1, 0}, {0, -1}, {64, 0}, {0, 64}, {-32768, 3},
                                     {3, 32767}, {-64, -64}}) {
            EXPECT_FALSE(IsAttackMarkRowBitSet(rows, cx, cy)) << what;
        }
    }
}

// The attack-range marks reach the grid's bytes only when the grid is handed out whole, so that many listings may
// pass between two reads: random runs of areas, listed cells, clears, grids made again and bytes set by hand (as
// set-ups of other tests do), with the grid read only now and then, must leave the bytes a grid written at each
// mark and clear would hold; IsCellAttackMarked and the rows of bits must tell the same at every step.
TEST_F(RangeMarksTest, MarksWrittenLateLeaveTheBytesMarksWrittenAtOnceWould) {
    int width = 64;
    int height = 64;
    std::vector<uint8_t> bytes(64 * 64, 0);  // written as each mark and clear is made
    std::set<int> marked;                    // marked since the last clear: what the next clear writes
    auto onMap = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
    auto mark = [&](int x, int y) {
        if (!onMap(x, y)) return;
        bytes[static_cast<size_t>(x + y * width)] = 1;
        marked.insert(x + y * width);
    };
    auto clear = [&] {
        for (int i : marked) bytes[static_cast<size_t>(i)] = 0;
        marked.clear();
    };
    std::mt19937 rng(5505);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    constexpr int kKinds[] = {kAreaRings, kAreaAroundUser, kAreaDisc, kAreaDirectional};
    int reads = 0;
    for (int step = 0; step < 3000; ++step) {
        const int what = pick(40);
        if (what < 20) {  // an area, after a clear
            const int kind = kKinds[pick(4)];
            const int shape = kind == kAreaRings || pick(3) == 0 ? 0 : 1 + pick(kAreaShapeCount);
            const int x = pick(72) - 4;
            const int y = pick(72) - 4;
            const int minRange = pick(4);
            const int maxRange = pick(8) == 0 ? 60 : minRange + pick(10);
            const int direction = kind == kAreaDirectional ? pick(5) - 1 : 0;
            MarkAreaCells(x, y, minRange, maxRange, kind, direction, shape, pick(2) == 0, false);
            clear();
            for (int d = direction == -1 ? 0 : direction; d <= (direction == -1 ? 3 : direction); ++d) {
                for (const auto& [cx, cy] : Area(x, y, minRange, maxRange, kind, d, shape, width, height)) mark(cx, cy);
            }
        } else if (what < 28) {  // listed cells, some off the map, added to the marks
            std::vector<MapCellXY> cells;
            for (int n = pick(6); n > 0; --n) {
                cells.push_back({static_cast<int16_t>(pick(70) - 3), static_cast<int16_t>(pick(70) - 3)});
            }
            MarkCellsAttackRange(cells, false);
            for (const MapCellXY& cell : cells) mark(cell.x, cell.y);
        } else if (what < 32) {
            ClearAreaMarks(pick(2) == 0);
            clear();
        } else if (what < 33) {  // a new grid: every byte zero, no marks
            width = 1 + pick(64);
            height = 1 + pick(64);
            ResetMapCellGrid(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
            bytes.assign(static_cast<size_t>(width * height), 0);
            marked.clear();
        } else if (what < 35) {  // a byte set by hand: kept until a mark of the cell is cleared
            const int x = pick(width);
            const int y = pick(height);
            GetMapGrid().At(x, y)->attackMark = 1;
            bytes[static_cast<size_t>(x + y * width)] = 1;
        } else {
            ++reads;
            const MapGrid& grid = GetMapGrid();
            for (int i = 0; i < width * height; ++i) {
                ASSERT_EQ(grid.cells[i].attackMark, bytes[static_cast<size_t>(i)])
                    << "step " << step << ": cell " << i % width << ", " << i / width;
            }
        }
        const auto rows = AttackMarkRows();
        for (int probe = 0; probe < 8; ++probe) {
            const int x = pick(width + 4) - 2;
            const int y = pick(height + 4) - 2;
            const bool held = onMap(x, y) && bytes[static_cast<size_t>(x + y * width)] != 0;
            ASSERT_EQ(IsCellAttackMarked(x, y), held) << "step " << step << ": cell " << x << ", " << y;
            ASSERT_EQ(IsAttackMarkRowBitSet(rows, static_cast<int16_t>(x), static_cast<int16_t>(y)),
                      onMap(x, y) && marked.count(x + y * width) != 0)
                << "step " << step << ": cell " << x << ", " << y;
        }
    }
    EXPECT_GT(reads, 300);
}

}  // namespace
