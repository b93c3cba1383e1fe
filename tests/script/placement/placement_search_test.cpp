// The placement search on small grids: the blocked-cell bitmap and what blocks a cell, the ring search's walk order,
// the choice among equally near cells, the move-target rule with its flags, and the cells position references name.
#include "data/providers/placement_search.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/records/robot_data.h"
#include "data/records/unit_objects.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/onmap/map_grid.h"
#include "map/map_phase_context.h"
#include "map/view/map_view.h"
#include "map/providers/enemy_pieces.h"
#include "script/work/local_work.h"
#include "support/world_fixture.h"

namespace {

using Cell = std::pair<int32_t, int32_t>;

class PlacementSearchTest : public testing::Test {
protected:
    void SetUp() override {
        ResetMapPhaseContext();
        ResetMapCellGrid(10, 10);
        ClearForbiddenCells(0);
        BuildBlockedCellBitmap();
    }
    void TearDown() override {
        FreeEnemyPieces();
        ClearEnemyPieceList();
        ClearForbiddenCells(0);
        ResetMapPhaseContext();
        for (int i = 0; i < 64; ++i) SetLocalWork(i, 0);
    }
    // A fresh map of the size with nothing on it and nothing blocked.
    static void EmptyMap(uint16_t width, uint16_t height) {
        ResetMapCellGrid(width, height);
        BuildBlockedCellBitmap();
    }
    static void Block(std::initializer_list<Cell> cells) {
        for (const auto& [x, y] : cells) AddEmptySearchCell(x, y);
    }
    static std::optional<Cell> Search(int32_t x, int32_t y, const rask::mt::TagDun* tag = nullptr) {
        const std::optional<FreeCell> cell = SearchFreeCell(tag, x, y);
        if (!cell) return std::nullopt;
        return Cell{cell->x, cell->y};
    }
    // A squad in play standing on the cell in the ground layer; its unit walks only (no air, no water).
    rask::mt::TagDun* SquadAt(int16_t x, int16_t y) {
        vela::mt::Coordinator* unit = world_.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        rask::mt::TagDun* tag = world_.PutInSquad(unit, 1, ++squads_);
        unit->robot->data->movementCaps = 0b010;
        TagMapState& state = tag->State();
        state.onMap = 1;
        state.x = x;
        state.y = y;
        state.layer = 1;
        return tag;
    }
    static Cell CellOf(const MoveTarget& target) { return {target.x, target.y}; }
    static PositionRef Ref(int32_t kind, int32_t number) {
        PositionRef ref;
        ref.kind = kind;
        ref.number = number;
        return ref;
    }

    testsupport::World world_;
    int32_t squads_ = 0;
};

TEST_F(PlacementSearchTest, RingSearchWalksEachDiamondFromItsEastCornerCounterClockwiseOnTheGrid) {
    struct Case {
        const char* what;
        std::vector<Cell> blocked;
        Cell start;
        int32_t distance;  // -1: nothing found
        Cell found;
    };
    const Case cases[] = {
        {"a free start cell is the answer", {}, {5, 5}, 0, {5, 5}},
        {"the first cell of ring 1 is the one after the first step", {{5, 5}}, {5, 5}, 1, {5, 6}},
        {"then the second leg", {{5, 5}, {5, 6}}, {5, 5}, 1, {4, 5}},
        {"the start corner is tested last", {{5, 5}, {5, 6}, {4, 5}, {5, 4}}, {5, 5}, 1, {6, 5}},
        {"ring 2 begins below the east corner", {{5, 5}, {5, 6}, {4, 5}, {5, 4}, {6, 5}}, {5, 5}, 2, {6, 6}},
        {"cells off the grid are skipped", {{0, 0}}, {0, 0}, 1, {0, 1}},
        {"a start off the grid counts as blocked", {}, {-1, 3}, 1, {0, 3}},
    };
    for (const Case& c : cases) {
        BuildBlockedCellBitmap();
        for (const auto& [x, y] : c.blocked) AddEmptySearchCell(x, y);
        const std::optional<FreeCell> cell = SearchFreeCell(nullptr, c.start.first, c.start.second);
        ASSERT_TRUE(cell.has_value()) << c.what;
        EXPECT_EQ(cell->distance, c.distance) << c.what;
        EXPECT_EQ(Cell(cell->x, cell->y), c.found) << c.what;
    }
}

TEST_F(PlacementSearchTest, AFullMapFindsNothingAndLeavesThePositionAlone) {
    EmptyMap(3, 3);
    BlockCellRect(2, 2, 0, 0);  // corners in any order
    EXPECT_FALSE(Search(1, 1).has_value());
    int32_t x = 1;
    int32_t y = 1;
    bool changed = true;
    EXPECT_FALSE(FindNearestFreeCell(x, y, &changed));
    EXPECT_EQ(Cell(x, y), Cell(1, 1));
    EXPECT_FALSE(changed);
    UnblockCell(0, 2);
    EXPECT_TRUE(FindNearestFreeCell(x, y, &changed));
    EXPECT_EQ(Cell(x, y), Cell(0, 2));
    EXPECT_TRUE(changed);
}

TEST_F(PlacementSearchTest, CellNumbersFrom1024OnHaveNoBitAndAreNeverChosen) {
    // 40 x 30: cell (23, 25) is number 1023, (24, 25) is 1024, and rows 26 to 29 lie wholly past it.
    EmptyMap(40, 30);
    EXPECT_EQ(PlacementCellNumber(23, 25), 1023);
    EXPECT_EQ(PlacementCellNumber(24, 25), -1);
    EXPECT_EQ(PlacementCellNumber(0, 26), -1);
    BlockCellRect(0, 0, 39, 29);
    UnblockCell(23, 25);
    UnblockCell(30, 28);  // ignored: no bit to clear
    EXPECT_TRUE(IsCellBlocked(30, 28));
    EXPECT_TRUE(IsCellBlocked(24, 25));
    EXPECT_EQ(Search(30, 28), Cell(23, 25)) << "the only cell with a clear bit, though many nearer cells lie past it";
    AddEmptySearchCell(23, 25);
    EXPECT_FALSE(Search(30, 28).has_value());
    // Off-grid cells are ignored by the setters and always blocked.
    AddEmptySearchCell(-1, 0);
    AddEmptySearchCell(40, 0);
    EXPECT_TRUE(IsCellBlocked(-1, 0));
    EXPECT_TRUE(IsCellBlocked(40, 0));
}

TEST_F(PlacementSearchTest, TheBitmapBlocksImpassableAndOccupiedCellsShownPiecesAndEnabledForbiddenCells) {
    GetMapGrid().At(1, 1)->flags |= kCellLowTerrain;
    SquadAt(2, 2);
    const EnemyPieceSave shown{contentkit::kDemoFirstRobotId, 3, 3, 4, 1, 1, 7, 0, 0};
    const EnemyPieceSave hidden{contentkit::kDemoFirstRobotId, 4, 4, 4, 1, 0, 8, 0, 0};
    ASSERT_NE(CreateEnemyPiece(shown), nullptr);
    ASSERT_NE(CreateEnemyPiece(hidden), nullptr);
    AddForbiddenCell(5, 5);
    AddForbiddenRect(7, 8, 6, 7);

    BuildBlockedCellBitmap();
    EXPECT_TRUE(IsCellBlocked(1, 1)) << "impassable";
    EXPECT_TRUE(IsCellBlocked(2, 2)) << "a squad stands there";
    EXPECT_TRUE(IsCellBlocked(3, 3)) << "a shown enemy piece";
    EXPECT_FALSE(IsCellBlocked(4, 4)) << "a hidden enemy piece";
    EXPECT_FALSE(IsCellBlocked(5, 5)) << "forbidden cells count only while enabled";
    EXPECT_EQ(IsScriptReservedCell(5, 5), 0);

    ClearForbiddenCells(1);
    AddForbiddenCell(5, 5);
    AddForbiddenRect(7, 8, 6, 7);
    BuildBlockedCellBitmap();
    for (const Cell& cell : {Cell{5, 5}, Cell{6, 7}, Cell{7, 7}, Cell{6, 8}, Cell{7, 8}}) {
        EXPECT_TRUE(IsCellBlocked(cell.first, cell.second)) << cell.first << "," << cell.second;
        EXPECT_EQ(IsScriptReservedCell(cell.first, cell.second), 1);
    }
    EXPECT_FALSE(IsCellBlocked(8, 8));
    EXPECT_FALSE(IsCellBlocked(0, 0));

    // A rebuild starts from nothing: cells blocked by hand are free again.
    AddEmptySearchCell(0, 0);
    BuildBlockedCellBitmap();
    EXPECT_FALSE(IsCellBlocked(0, 0));
    ClearForbiddenCells(1);
    EXPECT_EQ(IsScriptReservedCell(5, 5), 0) << "emptied";
}

TEST_F(PlacementSearchTest, ColumnsAndRowsPastASmallerMapModelAreBlocked) {
    mapview::MapViewObjects& view = mapview::GetMapViewObjects();
    const bool exists = view.exists;
    const bool loaded = view.models.loaded;
    view.exists = true;
    view.models.loaded = true;
    view.models.width = 8;
    view.models.height = 9;
    BuildBlockedCellBitmap();
    view.exists = exists;
    view.models.loaded = loaded;
    view.models.width = view.models.height = 0;
    EXPECT_FALSE(IsCellBlocked(7, 8));
    EXPECT_TRUE(IsCellBlocked(8, 0));
    EXPECT_TRUE(IsCellBlocked(9, 5));
    EXPECT_TRUE(IsCellBlocked(0, 9));
}

TEST_F(PlacementSearchTest, TheLayerTestSkipsRingCellsThatDoNotOfferTheSquadsLayer) {
    rask::mt::TagDun* walker = SquadAt(5, 5);
    MapCell* sea = GetMapGrid().At(5, 6);
    sea->terrainType = 9;  // sea: only the water layer for a walker
    sea->terrainRow = 5;
    BuildBlockedCellBitmap();
    EXPECT_EQ(Search(5, 5), Cell(5, 6)) << "no squad: no layer test";
    EXPECT_EQ(Search(5, 5, walker), Cell(4, 5));
    int32_t x = 5;
    int32_t y = 5;
    EXPECT_TRUE(FindNearestFreeCellForTag(walker, x, y));
    EXPECT_EQ(Cell(x, y), Cell(4, 5));
    // The start cell itself is not tested for the layer.
    UnblockCell(5, 5);
    EXPECT_EQ(Search(5, 6, walker), Cell(5, 6));
}

TEST_F(PlacementSearchTest, AmongEquallyNearCellsTheOneNearestTheReferenceIsChosenAndTheBitmapKept) {
    Block({{5, 5}});
    const CellBitmap before = BlockedCells();
    struct Case {
        int32_t refX, refY;
        Cell found;
    };
    // Ring 1 around (5, 5) is tested (5, 6), (4, 5), (5, 4), (6, 5); the first of equally near ones wins.
    for (const Case& c : {Case{9, 5, {6, 5}}, Case{5, 0, {5, 4}}, Case{0, 9, {5, 6}}, Case{-1, 5, {5, 6}}}) {
        int32_t x = 5;
        int32_t y = 5;
        bool changed = false;
        EXPECT_TRUE(FindFreeCellTowards(c.refX, c.refY, x, y, nullptr, &changed)) << c.refX;
        EXPECT_EQ(Cell(x, y), c.found) << c.refX << "," << c.refY;
        EXPECT_TRUE(changed);
        EXPECT_EQ(BlockedCells().bytes, before.bytes) << "restored";
    }
    // A free start cell is the only cell at distance 0.
    int32_t x = 2;
    int32_t y = 2;
    bool changed = true;
    EXPECT_TRUE(FindFreeCellTowards(9, 9, x, y, nullptr, &changed));
    EXPECT_EQ(Cell(x, y), Cell(2, 2));
    EXPECT_FALSE(changed);
}

TEST_F(PlacementSearchTest, MoveTargetsFollowTheFlags) {
    rask::mt::TagDun* tag = SquadAt(3, 3);
    SquadAt(3, 4);

    // Sent to an occupied cell, the squad's own cell is one of the free cells of the ring and the nearest to it.
    MoveTarget target = ResolveMoveTarget(tag, 3, 4, 0);
    EXPECT_TRUE(target.found);
    EXPECT_EQ(CellOf(target), Cell(3, 3));

    // Bit 2: the squad must leave its own cell even when it is the target.
    target = ResolveMoveTarget(tag, 3, 3, kMoveTargetLeaveCell);
    EXPECT_TRUE(target.found);
    EXPECT_EQ(CellOf(target), Cell(2, 3)) << "ring 1 around (3, 3) without the occupied (3, 4)";
    EXPECT_TRUE(IsCellBlocked(2, 3)) << "the destination is reserved";
    EXPECT_FALSE(IsCellBlocked(3, 3)) << "the squad's own cell is free for the others";

    // Bit 1 keeps that reservation: the next squad sent there goes elsewhere.
    target = ResolveMoveTarget(tag, 2, 3, kMoveTargetKeepBitmap);
    EXPECT_EQ(CellOf(target), Cell(3, 3)) << "its own cell, one away, beats the ring around the taken (2, 3)";
    target = ResolveMoveTarget(tag, 2, 3, 0);
    EXPECT_EQ(CellOf(target), Cell(2, 3)) << "rebuilt: (2, 3) is free again";

    // Bit 0: exactly the target, unless the squad's own cell is as near.
    target = ResolveMoveTarget(tag, 3, 4, kMoveTargetExact);
    EXPECT_EQ(CellOf(target), Cell(3, 4));
    target = ResolveMoveTarget(tag, 3, 3, kMoveTargetExact | kMoveTargetLeaveCell);
    EXPECT_EQ(CellOf(target), Cell(2, 3));
}

TEST_F(PlacementSearchTest, TargetsAreClampedToOnePastTheMap) {
    EmptyMap(20, 20);
    rask::mt::TagDun* tag = SquadAt(10, 10);
    MoveTarget target = ResolveMoveTarget(tag, -3, 70, kMoveTargetClampOnly);
    EXPECT_TRUE(target.found);
    EXPECT_EQ(CellOf(target), Cell(0, 20));
    // The search starts just outside the map: of ring 1 only (0, 19) lies on it.
    target = ResolveMoveTarget(tag, -3, 70, 0);
    EXPECT_TRUE(target.found);
    EXPECT_EQ(CellOf(target), Cell(0, 19));
    target = ResolveMoveTarget(tag, 25, 5, 0);
    EXPECT_EQ(CellOf(target), Cell(19, 5));
}

TEST_F(PlacementSearchTest, MoveTargetsFailWithoutASquadInPlayOrAFreeCell) {
    MoveTarget target = ResolveMoveTarget(nullptr, 4, 70, 0);
    EXPECT_FALSE(target.found);
    EXPECT_EQ(CellOf(target), Cell(4, 70)) << "no squad: the target as given";

    EmptyMap(3, 3);
    rask::mt::TagDun* tag = SquadAt(1, 1);
    for (int16_t y = 0; y < 3; ++y) {
        for (int16_t x = 0; x < 3; ++x) {
            if (x != 1 || y != 1) GetMapGrid().At(x, y)->flags |= kCellLowTerrain;
        }
    }
    target = ResolveMoveTarget(tag, 5, 0, kMoveTargetLeaveCell);
    EXPECT_FALSE(target.found) << "only its own cell is free, and it must leave it";
    EXPECT_EQ(CellOf(target), Cell(3, 0)) << "the clamped target";
    EXPECT_FALSE(IsCellBlocked(1, 1));

    // Something that is not a squad starts from its cell in the same way.
    target = ResolveMoveTargetFrom(1, 1, 0, 0, 0);
    EXPECT_TRUE(target.found);
    EXPECT_EQ(CellOf(target), Cell(1, 1));
}

TEST_F(PlacementSearchTest, WorkCellsAndPositionReferences) {
    SetLocalWork(5, static_cast<int32_t>(0xFFFE0007u));  // x -2, y 7
    SetLocalWork(6, 12 * 65536 + 3);
    EXPECT_EQ(GetLocalWorkCell(5)->x, -2);
    EXPECT_EQ(GetLocalWorkCell(5)->y, 7);
    EXPECT_FALSE(GetLocalWorkCell(64).has_value());
    EXPECT_FALSE(GetLocalWorkCell(-1).has_value());

    rask::mt::TagDun* tag = SquadAt(6, 2);
    const EnemyPieceSave piece{contentkit::kDemoFirstRobotId, 8, 1, 4, 1, 1, 7, 0, 0};
    ASSERT_NE(CreateEnemyPiece(piece), nullptr);
    SetMapCursorCell(4, 9);
    const int32_t pilot = vela::mt::Coordinator::GetPilotId(tag->Unit());

    struct Case {
        PositionRef ref;
        std::optional<Cell> cell;
    };
    const Case cases[] = {
        {Ref(129, pilot), Cell{6, 2}},             // the first squad of the pilot selector
        {Ref(129, pilot + 1000), std::nullopt},    // no squad matches
        {Ref(131, 99), Cell{0, 0}},
        {Ref(134, 0), Cell{0, 0}},
        {Ref(135, 6), Cell{12, 3}},
        {Ref(135, 99), Cell{0, 0}},                // a number outside the work values still succeeds
        {Ref(136, 7), Cell{8, 1}},                 // the piece of placement value 7
        {Ref(136, 9), std::nullopt},
        {Ref(141, 0), Cell{4, 9}},                 // the cursor cell
        {Ref(kPositionRefNone, 0), std::nullopt},
        {Ref(128, 0), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<MapCellRef> cell = ResolvePositionRef(c.ref);
        ASSERT_EQ(cell.has_value(), c.cell.has_value()) << c.ref.kind << " " << c.ref.number;
        if (cell) {
            EXPECT_EQ(Cell(cell->x, cell->y), *c.cell) << c.ref.kind << " " << c.ref.number;
        }
    }
}

}  // namespace
