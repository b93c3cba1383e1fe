// Movement ranges of squads: who blocks, what each terrain and layer costs, the speed modes, and the results kept in
// the map's cells, the highlights, the list and the bounds.
#include <gtest/gtest.h>

#include "data/providers/map_layers.h"
#include "map/movement/move_range.h"
#include "map/movement/movement_world.h"
#include "map/movement_layer.h"
#include "rules/squads/terrain_move_costs.h"
#include "rules/squads/terrain_tables.h"

namespace {

using rask::mt::TagDun;

class MoveRangeTest : public movetest::MovementWorld {};

TEST_F(MoveRangeTest, EnemiesBlockUnlessCrossableFriendsAreCrossedButNoStopUnlessTheirCarrierCanBeBoarded) {
    // A 7 x 1 line, the mover at (0, 0) with 5 points, another squad at (2, 0).
    struct Case {
        const char* name;
        int32_t side;
        uint64_t flags;
        bool dash;  // the boost dash used this phase: two points more, speed mode 1, which crosses other side groups
        // In a row, '#' is a cell to stop on, '+' one that is crossed without stopping, and '.'
        // the start or a cell out of reach.
        const char* row;
    };
    // Five points reach x = 5 on open cells, and a crossed squad does not shorten that. The dash
    // makes it seven points, enough for the whole line.
    const Case cases[] = {
        {"an enemy blocks", 4, 0, false, ".#....."},
        {"a dash crosses the enemy but cannot stop on it", 4, 0, true, ".#+####"},
        {"a friendly squad is crossed, no stop", 2, 0, false, ".#+###."},
        {"a carrier the mover may board is a stop", 0, movetest::kCarrierFlags, false, ".#####."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMapCellGrid(7, 1);
        // Resetting the grid is not enough: each case places its own two squads, and one left from
        // the case before would still stand at (2, 0).
        rask::mt::ResetGlobalTagListsKeepingNodes();
        TagDun* mover = Mover(0, 0, 0);
        mover->State().exActionFlags = c.dash ? 1 : 0;
        Mover(c.side, 2, 0, 5, movetest::kCapsGround, c.flags);
        // The last argument, 1, asks for no movement bounds; the rows are read from the map's
        // cells.
        ComputeMoveRange(mover, nullptr, 1, 1);
        EXPECT_EQ(RangeRow(0), c.row);
    }
}

TEST_F(MoveRangeTest, TerrainLayersAndMovementTypesDecideWhatEachCellCosts) {
    // A 6 x 1 line from (0, 0) with 4 points (40): the base terrain with one other cell at (2, 0).
    struct Case {
        const char* name;
        const char* terrain;
        uint8_t caps;
        uint64_t flags;
        uint8_t layer;
        const char* row;
    };
    // The budget of 40 gives the rows: forest takes 10 + 15 + 10 = 35 and leaves 5, too little for
    // a fourth cell, while shallows take 10 + 20 + 10 = 40 exactly. A cell that the layer or
    // movement type cannot enter also cuts off everything behind it, as the line has no way round.
    const Case cases[] = {
        {"walking: plain 10 each", "......", movetest::kCapsGround, 0, 1, ".####."},
        {"walking: forest 15", "..f...", movetest::kCapsGround, 0, 1, ".###.."},
        {"walking: sea has no entry for a walker", "..s...", movetest::kCapsGround, 0, 1, ".#...."},
        {"walking: shallows are waded at 20", "..w...", movetest::kCapsGround, 0, 1, ".###.."},
        {"flying: the sea costs 10", "..s...", movetest::kCapsAir, 0, 2, ".####."},
        {"the fourth layer keeps to cells that allow it", "sswsss", movetest::kCapsWater, 0, 3, ".#...."},
        {"a flying swimmer in the air keeps to water", "ss.sss", movetest::kCapsAir | movetest::kCapsWater,
         movetest::kSpecialMoveForm, 2, ".#...."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMapCellGrid(6, 1);
        rask::mt::ResetGlobalTagListsKeepingNodes();
        // The terrain goes in after the grid reset and before the range is computed, so each case
        // sees only its own row.
        SetRow(0, c.terrain);
        TagDun* mover = Mover(0, 0, 0, 4, c.caps, c.flags);
        mover->State().layer = c.layer;
        ComputeMoveRange(mover, nullptr, 1, 1);
        EXPECT_EQ(RangeRow(0), c.row);
    }
}

TEST_F(MoveRangeTest, NoEntryAndReservedCells) {
    ResetMapCellGrid(6, 1);
    TagDun* mover = Mover(0, 0, 0, 4);
    GetMapGrid().At(2, 0)->flags |= kCellLowTerrain;
    ComputeMoveRange(mover, nullptr, 1, 1);
    EXPECT_EQ(RangeRow(0), ".#....") << "a no-entry cell";
    mover->State().exActionFlags = 1;
    ComputeMoveRange(mover, nullptr, 1, 1);
    EXPECT_EQ(RangeRow(0), ".#+###") << "crossed on a dash (two points more), no stop";

    // The dash and the no-entry flag are both undone, which leaves the reserved cell as the only
    // special one.
    mover->State().exActionFlags = 0;
    GetMapGrid().At(2, 0)->flags = 0;
    ClearForbiddenCells(1);
    AddForbiddenCell(3, 0);
    ComputeMoveRange(mover, nullptr, 1, 1);
    // Crossing (3, 0) still costs its 10, so four points end at x = 4.
    EXPECT_EQ(RangeRow(0), ".##+#.") << "a reserved cell is crossed, no stop";
}

TEST_F(MoveRangeTest, ASpeedUpPartMovesTenACellOverAnyTerrainAndSpendsNoEnergy) {
    // Forest (15) then space (10, one energy a cell), 5 points.
    ResetMapCellGrid(7, 1);
    SetRow(0, ".ff****");
    TagDun* mover = Mover(0, 0, 0, 5);
    ComputeMoveRange(mover, nullptr, 1, 1);
    EXPECT_EQ(RangeRow(0), ".####..");
    // GetMoveCostAt gives the energy spent, not the movement: 15 + 15 + 10 + 10 uses all 50
    // movement, but only the two space cells at x = 3 and 4 take energy.
    EXPECT_EQ(GetMoveCostAt(mover, 4, 0), 2);

    SetBlankParts();
    Part(7).special114 = 2;
    // The same mover is computed again, so the equipped part makes the difference: five cells at
    // 10 each use the 50, and the space cells no longer take energy.
    Equip(mover->Unit(), 0, 7);
    ComputeMoveRange(mover, nullptr, 1, 1);
    EXPECT_EQ(RangeRow(0), ".#####.");
    EXPECT_EQ(GetMoveCostAt(mover, 4, 0), 0);
    EXPECT_EQ(GetMoveCostAt(mover, 5, 0), 0);
}

TEST_F(MoveRangeTest, InTheLayerModeAFlyerSpendsOneEnergyACell) {
    ResetMapCellGrid(5, 1);
    GetMapPhaseContext().mixedTerrain = true;
    TagDun* flyer = Mover(0, 0, 0, 3, movetest::kCapsAir);
    ComputeMoveRange(flyer, nullptr, 1, 1);
    EXPECT_EQ(RangeRow(0), ".###.");
    EXPECT_EQ(GetMoveCostAt(flyer, 3, 0), 3);
    // The walker starts from the same cell in the same mode and spends nothing, so the charge
    // belongs to flying and not to the mode alone.
    TagDun* walker = Mover(0, 0, 0, 3);
    ComputeMoveRange(walker, nullptr, 1, 1);
    EXPECT_EQ(GetMoveCostAt(walker, 3, 0), 0);
}

TEST_F(MoveRangeTest, TheRangeFillsTheCellsHighlightsListAndBounds) {
    // Two points from (5, 5) on open land: a diamond of 12 stop cells around the squad's own cell.
    TagDun* tag = Mover(0, 5, 5, 2);
    // The list has room for 4 of the 12 stop cells. The count starts at -1, so the 4 expected
    // below has to come from the call.
    MoveRangeListCell list[4] = {};
    int32_t count = -1;
    ComputeMoveRange(tag, nullptr, 0, 0, list, &count);

    EXPECT_EQ(RangeRow(3), ".....#..............");
    EXPECT_EQ(RangeRow(5), "...##.##............");
    EXPECT_EQ(GetMapAreaHighlight(kRangeHighlight).Cells().size(), 12u);
    // The outline is the eight cells two steps away. The four next to the squad lie between other
    // stop cells in both their row and their column, as (5, 4) does.
    EXPECT_EQ(GetMapAreaHighlight(kTargetOutlineHighlight).Cells().size(), 8u);
    EXPECT_EQ(GetMapGrid().At(5, 3)->moveOutline, 1);
    EXPECT_EQ(GetMapGrid().At(5, 4)->moveOutline, 0);
    EXPECT_EQ(GetMapGrid().At(5, 4)->moveInRange, 1);
    EXPECT_EQ(GetMapGrid().At(6, 6)->moveSteps, 2);

    ASSERT_EQ(count, 4) << "the list is full after four cells";
    // Cells are listed row by row from the top, left to right. (4, 4) and (6, 4) each have two
    // equal paths, one entering sideways and one going up, and keep the one going up.
    const int16_t expected[4][3] = {{5, 3, kMoveUp}, {4, 4, kMoveUp}, {5, 4, kMoveUp}, {6, 4, kMoveUp}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list[i].x, expected[i][0]) << i;
        EXPECT_EQ(list[i].y, expected[i][1]) << i;
        EXPECT_EQ(list[i].arrivedBy, expected[i][2]) << i;
    }

    EXPECT_EQ(GetMoveCostAt(tag, 5, 5), -1) << "the squad's own cell";
    // Open land takes no energy, so a reachable cell gives 0; -1 is kept for cells that are no
    // destination.
    EXPECT_EQ(GetMoveCostAt(tag, 6, 5), 0);
    EXPECT_EQ(GetMoveCostAt(tag, 8, 5), -1) << "out of range";

    const MoveRangeBounds& bounds = GetMoveRangeBounds();
    EXPECT_EQ(bounds.tag, tag);
    // columns[x] holds the first and last y of the stop cells in that column, and rows[y] the
    // first and last x. A gap between them, such as the squad's own cell, does not show.
    EXPECT_EQ(bounds.columns[5][0], 3);
    EXPECT_EQ(bounds.columns[5][1], 7);
    EXPECT_EQ(bounds.rows[4][0], 4);
    EXPECT_EQ(bounds.rows[4][1], 6);
    // A column without stop cells has its first value above its last, 127 and -1, so a loop from
    // first to last does nothing.
    EXPECT_EQ(bounds.columns[2][0], 127);
    EXPECT_EQ(bounds.columns[2][1], -1);
    EXPECT_EQ(bounds.minX, 3);
    EXPECT_EQ(bounds.maxX, 7);
    EXPECT_EQ(bounds.minY, 3);
    EXPECT_EQ(bounds.maxY, 7);
}

TEST_F(MoveRangeTest, BoundsAreForPlayerSquadsWithActionsAndNotForTheFreeCursor) {
    struct Case {
        const char* name;
        int32_t side;
        bool computer;
        uint32_t actions;
        int32_t noBounds;
        bool bounds;
    };
    // The free cursor and the missing action each change one thing from the first case. The enemy
    // differs in both side and computer control, and the last case shows that side 1 under player
    // control still gets bounds.
    const Case cases[] = {
        {"the move window", 0, false, 0x8, 0, true},
        {"the free cursor", 0, false, 0x8, 1, false},
        {"no action left", 0, false, 0, 0, false},
        {"a computer enemy", 4, true, 0x8, 0, false},
        {"a player-controlled friend", 1, false, 0x8, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMoveRanges();
        TagDun* tag = Mover(c.side, 5, 5, 2);
        // Both action bits are cleared before the case's own are set, so nothing set by Mover can
        // give the "no action left" case an action.
        tag->State().stateFlags = (tag->State().stateFlags & ~0x18u) | c.actions;
        if (c.computer) tag->State().aiBits |= 1;
        ComputeMoveRange(tag, nullptr, 1, c.noBounds);
        EXPECT_EQ(GetMoveRangeBounds().tag == tag, c.bounds);
    }
}

TEST_F(MoveRangeTest, TheStoredListIsShownAgainOnTheRangeHighlight) {
    TagDun* tag = Mover(4, 5, 5, 1);
    EXPECT_EQ(ComputeSquadMoveRange(tag), 4);
    EXPECT_EQ(GetMapAreaHighlight(kRangeHighlight).Cells().size(), 0u) << "no highlight while computing";
    ASSERT_EQ(GetStoredMoveCells().size(), 4u);
    // The first stored cell is the top of the diamond, (5, 4), directly above the squad.
    EXPECT_EQ(GetStoredMoveCells()[0].y, 4);
    ShowStoredMoveRange();
    EXPECT_EQ(GetMapAreaHighlight(kRangeHighlight).Cells().size(), 4u);
    EXPECT_EQ(ComputeSquadMoveRange(nullptr), 0);
}

TEST_F(MoveRangeTest, Class2TerrainQueries) {
    SetRow(0, "..*");
    TagDun* tag = Mover(0, 2, 0);
    EXPECT_TRUE(IsTagOnCellKind2(&tag->State()));
    tag->State().x = 1;
    EXPECT_FALSE(IsTagOnCellKind2(&tag->State()));
    EXPECT_FALSE(IsTagOnCellKind2(nullptr));
    EXPECT_TRUE(IsObjectOnClass2Terrain(2 * 64 + 10.0f, 40.0f));
    // Pixel 64 + 63 = 127 is the last one of column 1, so the position has to be cut down to a
    // cell and not rounded, which would give the space cell at x = 2.
    EXPECT_FALSE(IsObjectOnClass2Terrain(64 + 63.0f, 40.0f));
    ASSERT_NE(GetCellTerrainRecord(2, 0), nullptr);
    EXPECT_EQ(GetCellTerrainRecord(2, 0)->terrainClass, 2);
    // The rows of this fixture's grid are 20 cells long, so x = 20 is the first column past the
    // edge.
    EXPECT_EQ(GetCellTerrainRecord(20, 0), nullptr);
}

TEST(TerrainMoveCostsTest, TheTableByTerrainAndMovementType) {
    struct Case {
        const char* name;
        uint8_t terrain;
        int32_t moveType;
        int32_t cost;
    };
    // A cost of 0 means no entry, not a free cell: it is what a walker gets at sea, and also the
    // answer for a movement type past the table.
    const Case cases[] = {
        {"walker on plain", 4, 18, 10},
        {"walker in forest", 5, 18, 15},
        {"walker at sea", 9, 18, 0},
        {"walker in shallows", 10, 18, 20},
        {"flyer at sea", 9, 54, 10},
        {"flyer and walker in the mountains walks", 8, 72, 20},
        {"swimmer at a reef", 11, 6, 15},
        {"under-only at sea swims", 9, 2, 10},
        {"anyone in asteroids", 13, 0, 20},
        {"fly-only on land", 6, 81, 10},
        {"swim-only on land", 6, 83, 0},
        {"walk-only in shallows wades", 10, 84, 20},
        {"a walker on the last row (fortress)", 29, 18, 10},
        {"a movement type past the table", 4, 85, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetTerrainMoveCost(c.terrain, c.moveType), c.cost) << c.name;
}

}  // namespace
