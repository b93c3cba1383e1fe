// The unit grid, the selectable marks, the battle pair's order and the approach kind.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "map/command_targets.h"
#include "map/geometry/map_geometry.h"
#include "map/geometry/squad_marks.h"
#include "map/geometry/unit_grid.h"
#include "rules/providers/unit_selectable_flags.h"
#include "map/map_world.h"
#include "map/providers/enemy_pieces.h"

namespace {

using maptest::MapWorld;

// The fixture adds nothing of its own. MapWorld's SetUp gives each test a 24 x 16 grid and cleared
// refresh bits, and its Squad helper sets onMap to 1, so a test that wants a squad off the map
// changes that squad afterwards.
class SquadMarksTest : public MapWorld {};

TEST_F(SquadMarksTest, TheUnitGridKeepsTheLaterSquadAndLeavesOutSquadsOffTheMap) {
    Squad(0, 3, 4);
    rask::mt::TagDun* later = Squad(4, 3, 4);
    rask::mt::TagDun* aboard = Squad(1, 6, 6);
    // onMap is already 1, so it is the carrier link that keeps this squad out of the grid; a link
    // of 0 counts as being carried.
    aboard->State().carrierLink = 0;
    // In a flat array with rows of 24, x 24 in row 0 would land on index 24, the cell (0, 1), so
    // each axis needs its own bounds check. The count over all rows below would show such a stray
    // entry.
    Squad(0, 24, 0);   // x at the stride
    Squad(0, 0, 16);   // y below the map
    Squad(0, -1, 2);
    GetDataModelState().unitListRefresh = 0;
    RebuildUnitGrid();
    EXPECT_EQ(GetUnitGridTag(3, 4), later);
    EXPECT_EQ(GetUnitGridTag(6, 6), nullptr);
    int32_t listed = 0;
    for (int32_t y = 0; y < 16; ++y) {
        for (rask::mt::TagDun* tag : GetUnitGridRow(y)) listed += tag != nullptr ? 1 : 0;
    }
    EXPECT_EQ(listed, 1);
    EXPECT_TRUE(GetUnitGridRow(16).empty());

    // A move shows after the change bit is set, and the read clears the bit.
    later->SetMapXY(10, 10);
    // The squad has moved but no change bit is set, so the read still gives the old cell; code
    // that moves a squad has to mark the grid too.
    EXPECT_EQ(GetUnitGridTag(3, 4), later);
    MarkUnitGridOutOfDate();
    EXPECT_EQ(GetUnitGridTag(10, 10), later);
    // The first squad still stands on (3, 4), so the check is that the moved one has left, not
    // that the cell is empty.
    EXPECT_NE(GetUnitGridTag(3, 4), later);
    EXPECT_EQ(GetDataModelState().unitListRefresh & 4, 0);
}

TEST_F(SquadMarksTest, SelectableMarksByActingSideAndState) {
    rask::mt::TagDun* player = Squad(0, 1, 1);
    rask::mt::TagDun* friendly = Squad(3, 2, 1, true);
    rask::mt::TagDun* done = Squad(0, 3, 1);
    done->State().stateFlags |= 0x10;
    rask::mt::TagDun* enemy = Squad(4, 4, 1, true);
    rask::mt::TagDun* enemyDone = Squad(8, 5, 1, true);
    enemyDone->State().stateFlags |= 0x08;
    enemy->State().nibbles148 = 0xA0;  // the upper bits are kept

    struct Case {
        uint8_t actingSide;
        int32_t state;
        int32_t marks[5];  // player, friendly, done, enemy, enemy done
    };
    // Acting side 0 marks the unfinished squads of sides 0 and 3, the latter although it is
    // computer-controlled. Acting side 2 marks the unfinished squad of side 4 in state 30, but not
    // in states 26 and 27.
    const Case cases[] = {
        {0, 7, {1, 1, 0, 0, 0}},
        {1, 30, {0, 0, 0, 0, 0}},
        {2, 30, {0, 0, 0, 1, 0}},
        {2, 26, {0, 0, 0, 0, 0}},
        {2, 27, {0, 0, 0, 0, 0}},
    };
    rask::mt::TagDun* const tags[5] = {player, friendly, done, enemy, enemyDone};
    for (const Case& c : cases) {
        GetMapSequenceContext().actingSide = c.actingSide;
        GetMapSequenceContext().state = c.state;
        // Starting from nonzero marks means an expected 0 was written by the update. The 1 in 0x1F
        // lies above the four mark bits and must not reach the squad's upper bits, which the check
        // after the loop expects to stay 0xA0.
        SetAllUnitMarks(0x1F);
        UpdateUnitSelectableFlags();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(GetTagSelectableMark(tags[i]), c.marks[i]) << "side " << int{c.actingSide} << " state " << c.state << " squad " << i;
        }
        EXPECT_EQ(enemy->State().nibbles148 & 0xF0, 0xA0);
    }
    enemy->State().stateFlags |= 0x20;
    MarkAllUnitsSelectable();
    EXPECT_EQ(GetTagSelectableMark(player), 1);
    EXPECT_EQ(GetTagSelectableMark(enemy), 0);
}

TEST_F(SquadMarksTest, EnemyPiecesAreMarkedOccupiedAndListedBesideTheSquads) {
    rask::mt::TagDun* player = Squad(0, 1, 1);
    rask::mt::TagDun* enemy = Squad(4, 2, 1, true);
    // A piece of side 5 at (6, 3), a hidden one of side 1 at (8, 3) (pieces have no on-map byte: both stand there).
    EnemyPiece* shown = CreateEnemyPiece({5, 6, 3, 5, 1, 1, 10, 0, 0});
    EnemyPiece* hidden = CreateEnemyPiece({5, 8, 3, 1, 1, 0, 11, 1, 0});
    ASSERT_EQ(GetMapEffectObjectList(), shown);
    ASSERT_EQ(shown->next, hidden);

    // The pieces' mark is the whole colour byte.
    SetAllUnitMarks(0x13);
    // A squad keeps the low four bits, 0x13 & 0x0F = 3, where a piece keeps all of 0x13.
    EXPECT_EQ(GetTagSelectableMark(player), 3);
    EXPECT_EQ(shown->colourFlag, 0x13);
    EXPECT_EQ(hidden->colourFlag, 0x13);
    GetMapSequenceContext().actingSide = 2;
    GetMapSequenceContext().state = kMapSeqNextUnit;
    UpdateUnitSelectableFlags();
    EXPECT_EQ(GetTagSelectableMark(enemy), 1);
    EXPECT_EQ(shown->colourFlag, 0);
    EXPECT_EQ(hidden->colourFlag, 0);
    MarkAllUnitsSelectable();
    EXPECT_EQ(GetTagSelectableMark(player), 1);
    EXPECT_EQ(shown->colourFlag, 1);
    EXPECT_EQ(hidden->colourFlag, 1);

    struct Case {
        int32_t side;      // -1: any side
        bool occupied[4];  // player (1, 1), enemy (2, 1), piece (6, 3), piece (8, 3)
    };
    // Side 0 shares a group with side 1, so only the squad of side 4 and the piece of side 5
    // count. Side 6 shares a group with those two, so the squad of side 0 and the piece of side 1
    // count instead.
    const Case cases[] = {
        {-1, {true, true, true, true}}, {0, {false, true, true, false}}, {6, {true, false, false, true}}};
    const std::pair<int32_t, int32_t> cells[4] = {{1, 1}, {2, 1}, {6, 3}, {8, 3}};
    for (const Case& c : cases) {
        if (c.side < 0) {
            MarkOccupiedCells();
        } else {
            MarkOccupiedCellsForSide(c.side);
        }
        for (int i = 0; i < 4; ++i) {
            const MapCell* cell = GetMapGrid().At(cells[i].first, cells[i].second);
            // The first case leaves all four cells occupied, so the false entries after it also
            // need each call to clear the earlier bits.
            EXPECT_EQ((cell->flags & kCellOccupied) != 0, c.occupied[i]) << "side " << c.side << " cell " << i;
        }
    }
    EXPECT_TRUE(IsEnemyPieceAt(8, 3));
    EXPECT_FALSE(IsEnemyPieceAt(1, 1));
    // The unit grid holds squads only.
    RebuildUnitGrid();
    EXPECT_EQ(GetUnitGridTag(6, 3), nullptr);
    EXPECT_EQ(GetUnitGridTag(1, 1), player);
    // MapWorld's SetUp and TearDown have no step of their own for pieces, so a test that creates
    // them frees them at its end.
    FreeEnemyPieces();
}

TEST_F(SquadMarksTest, TheBattlePairPutsSidesEightToElevenBeforeFourToSeven) {
    rask::mt::TagDun* side8 = Squad(8, 1, 1);
    rask::mt::TagDun* side5 = Squad(5, 2, 1);
    rask::mt::TagDun* side2a = Squad(2, 3, 1);
    rask::mt::TagDun* side2b = Squad(2, 4, 1);
    BattlePairOrder kept = OrderBattlePair(side8, side5);
    EXPECT_EQ(kept.first, side8);
    EXPECT_EQ(kept.second, side5);
    EXPECT_EQ(kept.swapped, 0);
    EXPECT_EQ(kept.swappedMark, 0);
    BattlePairOrder swapped = OrderBattlePair(side5, side8);
    EXPECT_EQ(swapped.first, side8);
    EXPECT_EQ(swapped.second, side5);
    EXPECT_EQ(swapped.swapped, 1);
    EXPECT_EQ(swapped.swappedMark, 1);
    EXPECT_TRUE(IsBattlePairSwapped(side5, side8));
    EXPECT_FALSE(IsBattlePairSwapped(side8, side5));
    // Equal ranks keep the order given, so a swap needs the first squad to rank strictly after the
    // second.
    EXPECT_EQ(OrderBattlePair(side2a, side2b).first, side2a);
    EXPECT_FALSE(IsBattlePairSwapped(side2a, side2b));
    // Sides above 15 rank as 15, after every other side.
    side2b->State().side = 40;
    EXPECT_TRUE(IsBattlePairSwapped(side2b, side8));
    EXPECT_FALSE(IsBattlePairSwapped(side8, side2b));
}

// The actor's weapons against a target two cells away, with the actor's 100 EN: the cannot-act code decides first,
// then whether a weapon reaches the target (open) and whether such a weapon lacks EN (restricted).
TEST_F(SquadMarksTest, TheApproachKindFromTheCannotActCodeOrTheActorsWeapons) {
    struct Weapon {
        uint8_t maxRange;
        uint8_t enCost;
        uint8_t requiredWill = 0;
    };
    struct Case {
        const char* what;
        int32_t code;
        std::vector<Weapon> weapons;
        int32_t kind;
    };
    // Codes 0, 3, 4 and 7 settle the kind without the weapons: code 7 gives 1 although its weapon
    // of range 1 cannot reach. Codes 1, 2 and 8 go on to the weapons, where one reaching weapon
    // that costs 150 of the 100 EN turns open into restricted, even beside a free one that
    // reaches.
    const std::vector<Case> cases = {
        {"code 0", 0, {{3, 0}}, 0},
        {"code 3", 3, {}, 2},
        {"codes 4 to 7", 4, {}, 1},
        {"code 7", 7, {{1, 0}}, 1},
        {"no weapon", 1, {}, 3},
        {"a weapon that reaches: open", 1, {{3, 0}}, 1},
        {"a weapon of range 1 does not reach", 1, {{1, 0}}, 3},
        {"one that reaches without the EN: restricted", 2, {{3, 0}, {2, 150}}, 2},
        {"without the EN and out of reach: nothing", 8, {{1, 150}}, 3},
        {"the pilot's Will below the weapon's: not usable", 1, {{3, 0, 130}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rask::mt::TagDun* actor = Squad(0, 1, 1);
        const BattleApproachEntry target{0, Squad(4, 3, 1), nullptr};
        // The actor's slots hold pointers to these records. A deque keeps them valid while more
        // are appended, where a vector could move them.
        std::deque<WeaponRecord> records;
        for (size_t slot = 0; slot < c.weapons.size(); ++slot) {
            WeaponRecord& weapon = records.emplace_back();
            weapon.basePower = 1000;
            weapon.slotNumber = static_cast<uint8_t>(slot);
            weapon.minRange = 1;
            weapon.maxRange = c.weapons[slot].maxRange;
            weapon.baseEnCost = c.weapons[slot].enCost;
            weapon.requiredWill = c.weapons[slot].requiredWill;
            actor->Unit()->robot->weapons->weapons[slot] = &weapon;
        }
        EXPECT_EQ(GetApproachKind({c.code, actor, actor->Unit()}, target), c.kind);
    }
}

}  // namespace
