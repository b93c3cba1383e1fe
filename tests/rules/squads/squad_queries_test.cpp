/*
 * Checks what the rules answer about a squad on the map: command locks, side classes, terrain
 * factors, cell move flags, layer changes, move range, action count and battle penalty, and also
 * recovery at the phase start. A test usually places one squad at (3, 3), then changes its state
 * word, layer, terrain, skills or parts and asks again, so an expectation rests on everything set
 * before it. The movement answers combine the cell's terrain with a capability word, whose high
 * byte is the move type and whose low byte holds layer flags. Stage rules are off until a test
 * turns one on.
 */
#include <gtest/gtest.h>

#include "data/squads/tag_dun.h"
#include "rules/squad_queries.h"
#include "rules/squads/phase_recovery.h"
#include "rules/squads/squad_fixture.h"
#include "rules/squads/terrain_tables.h"
#include "rules/spirits/spirit_slots.h"
#include "rules/status/ailments.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

// Adds nothing to the shared world; it gives these tests a suite name of their own.
class SquadQueriesTest : public ruletest::SquadWorld {};

// What one lock query should react to: its state bits among 13 to 23, and whether a stunned pilot
// blocks it too.
struct LockCase {
    const char* name;
    // A plain function pointer; lambdas without captures convert to it, which lets the queries
    // that also take a slot share the table.
    int32_t (*query)(const TagDun*);
    // Bit 12 blocks every query in the table, so it is tested apart and left out of this mask.
    uint32_t bits;  // besides bit 12
    // True when ailment 8 on the unit's pilot blocks the command without any state bit.
    bool ailment;
};

// Near twins differ on purpose: "move or collect" joins bits 14 and 15 but ignores the ailment
// that stops a plain move, and "slot attack B" does not react to bit 23 as "slot attack" does.
const LockCase kLocks[] = {
    {"persuade", rask::mt::IsPersuadeBlocked, 0, true},
    {"boarding", rask::mt::IsBoardingBlocked, 1u << 14, false},
    {"carrier", rask::mt::IsCarrierBlocked, 1u << 14, false},
    {"move", rask::mt::IsMoveBlocked, 1u << 15, true},
    {"take-off", rask::mt::IsTakeOffBlocked, 1u << 16, false},
    {"attack", rask::mt::IsAttackBlocked, 1u << 17, true},
    {"EX action", rask::mt::IsExActionBlocked, 0, true},
    {"EX order", rask::mt::IsExOrderBlocked, 0, true},
    {"repair", rask::mt::IsRepairBlocked, 0, true},
    {"supply", rask::mt::IsSupplyBlocked, 0, true},
    {"layer", rask::mt::IsLayerChangeBlocked, 1u << 18, true},
    {"parts", rask::mt::IsPartsBlocked, 0, true},
    {"transform", rask::mt::IsTransformBlocked, 0, true},
    {"15", rask::mt::IsCommand15Blocked, 0, true},
    {"special", rask::mt::IsSpecialCommandBlocked, 0, true},
    {"separate", rask::mt::IsSeparateBlocked, 0, true},
    {"18", rask::mt::IsCommand18Blocked, 0, true},
    {"collect", rask::mt::IsCollectBlocked, 1u << 14, false},
    {"spirit", rask::mt::IsSpiritBlocked, 1u << 13, true},
    {"support attack", rask::mt::IsSupportAttackBlocked, 1u << 17, true},
    {"support defence", rask::mt::IsSupportDefenceBlocked, 1u << 17, true},
    {"counter", rask::mt::IsCounterBlocked, 1u << 17 | 1u << 23, true},
    {"move or collect", rask::mt::IsMoveOrCollectBlocked, 1u << 14 | 1u << 15, false},
    {"slot attack", [](const TagDun* t) { return rask::mt::IsSlotAttackBlocked(t, 0); }, 1u << 17 | 1u << 23, true},
    {"slot attack B", [](const TagDun* t) { return rask::mt::IsSlotAttackBlockedB(t, 0); }, 1u << 17, true},
};

TEST_F(SquadQueriesTest, CommandLocksFollowTheirBitsAndTheStunnedPilot) {
    Coordinator* unit = Make();
    TagDun* tag = Place(unit, 0, 3, 3);
    for (const LockCase& c : kLocks) {
        SCOPED_TRACE(c.name);
        // Bit 2 stays set throughout as an unrelated flag; it must not block anything.
        tag->State().stateFlags = 0x4;
        EXPECT_EQ(c.query(tag), 0);
        tag->State().stateFlags = 0x4 | 1u << 12;
        EXPECT_EQ(c.query(tag), 1);
        // Bits are tried one at a time, so a query that reads a wrong bit fails under that bit's
        // number. For "move" the mask is 1 << 15, and only bit 15 may answer 1.
        for (int bit = 13; bit <= 23; ++bit) {
            tag->State().stateFlags = 0x4 | 1u << bit;
            EXPECT_EQ(c.query(tag), (c.bits >> bit & 1) != 0 ? 1 : 0) << "bit " << bit;
        }
        tag->State().stateFlags = 0x4;
        SetPilotAilmentLevel(unit->pilot, 8, 1);
        EXPECT_EQ(c.query(tag), c.ailment ? 1 : 0);
        // Takes the ailment away again, since the next case uses the same pilot and expects 0 at
        // first.
        SetPilotAilmentLevel(unit->pilot, 8, 0);
    }
    // Only the flag word, for a squad without a unit.
    TagDun empty;
    empty.State().stateFlags = 1u << 17;
    EXPECT_EQ(rask::mt::IsAttackBlocked(&empty), 1);
    // Bit 17 is not a move bit, and without a unit there is no pilot whose ailment could block the
    // move.
    EXPECT_EQ(rask::mt::IsMoveBlocked(&empty), 0);
}

TEST_F(SquadQueriesTest, SlotQueriesOutsideTheSquadAndTheDisabledUnit) {
    Coordinator* unit = Make();
    TagDun* tag = Place(unit, 0, 3, 3);
    SetPilotAilmentLevel(unit->pilot, 8, 2);
    EXPECT_EQ(rask::mt::IsSlotAttackBlocked(tag, 0), 1);
    EXPECT_EQ(rask::mt::IsSlotAttackBlocked(tag, 1), 0);  // no such slot
    // The ailment alone disables the unit; no state flag is set up to here.
    EXPECT_EQ(rask::mt::IsSlotUnitDisabled(tag, 0), 1);
    tag->State().stateFlags |= 1u << 12;
    EXPECT_EQ(rask::mt::IsSlotAttackBlocked(tag, 1), 1);  // the flag word is tested first
    EXPECT_EQ(rask::mt::IsSlotUnitDisabled(tag, 1), 0);   // which this one does not read
    SetPilotAilmentLevel(unit->pilot, 8, 0);
    EXPECT_EQ(rask::mt::IsSlotUnitDisabled(tag, 0), 0);
    RobotGroupRecord record{};
    // Bit 14 of the group record's state word disables the unit as well, now that the ailment is
    // gone.
    record.stateWord = 0x4000;
    unit->SetGroupRecord(&record);
    EXPECT_EQ(rask::mt::IsSlotUnitDisabled(tag, 0), 1);
    // The record is a local of this test, so it is detached before it goes out of scope.
    unit->ClearGroupRecord();
}

// Side 0 falls in class 0, side 2 in class 1 and side 5 in class 2; class 3 does not match the
// player squad.
TEST_F(SquadQueriesTest, SideClasses) {
    TagDun* player = Place(Make(), 0, 1, 1);
    TagDun* ally = Place(Make(), 2, 1, 2);
    TagDun* enemy = Place(Make(), 5, 1, 3);
    EXPECT_TRUE(IsActivePlayerTag(player));
    EXPECT_TRUE(rask::mt::IsInSideClass(player, 0));
    EXPECT_TRUE(rask::mt::IsInSideClass(ally, 1));
    EXPECT_TRUE(rask::mt::IsInSideClass(enemy, 2));
    EXPECT_FALSE(rask::mt::IsInSideClass(player, 3));
    player->State().aiBits = 1;  // an AI-controlled player squad counts with the allies
    EXPECT_FALSE(IsActivePlayerTag(player));
    EXPECT_TRUE(rask::mt::IsInSideClass(player, 1));
    // The group is wider than the side: 0 and 2 share a group but are different sides.
    EXPECT_TRUE(AreTagsInSameSideGroup(player, ally));
    EXPECT_FALSE(AreTagsSameSide(player, ally));
    EXPECT_FALSE(AreTagsInSameSideGroup(ally, enemy));
    EXPECT_TRUE(rask::mt::IsSideBelow4(ally));
    EXPECT_FALSE(rask::mt::IsSideBelow4(enemy));
}

// Rank 0 is the best and 4 the worst shown. One lower rank in the pair is enough to cost
// something: 0 with 0 gives 110, 0 with 1 only 100.
TEST_F(SquadQueriesTest, TerrainFactorFromRobotAndPilotRanks) {
    struct Case {
        uint8_t robot;
        uint8_t pilot;
        int32_t factor;
    };
    Coordinator* unit = Make();
    TagDun* tag = Place(unit, 0, 3, 3);
    tag->State().layer = 1;  // on land: the ground ranks
    // The last pair shows that rank 8 counts like rank 0, since both give 110.
    for (const Case& c : {Case{0, 1, 100}, Case{4, 4, 40}, Case{0, 0, 110}, Case{1, 2, 90}, Case{8, 8, 110}}) {
        // Index 1 is the ground rank, which layer 1 reads.
        unit->robot->data->terrainRanks[1] = c.robot;
        unit->pilot->data->terrainRanks[1] = c.pilot;
        EXPECT_EQ(GetTerrainFactor(tag, unit), c.factor) << int{c.robot} << ", " << int{c.pilot};
    }
    // The ranks left from the loop would give 110 on land, so 100 shows that they are not used
    // here.
    tag->State().layer = 3;  // under: 100 whatever the ranks
    EXPECT_EQ(GetTerrainFactor(tag, unit), 100);
}

TEST_F(SquadQueriesTest, FlyingUsesSpaceRanksOnASpaceStageAndAirRanksElsewhere) {
    Coordinator* unit = Make();
    TagDun* tag = Place(unit, 0, 3, 3);
    tag->State().layer = 0;
    // Robot and pilot get the same ranks, poor only in the air, so 40 means that the air ranks
    // were read and 110 that they were not.
    const uint8_t robot[4] = {4, 0, 0, 0};  // air D, space S
    std::copy_n(robot, 4, unit->robot->data->terrainRanks);
    std::copy_n(robot, 4, unit->pilot->data->terrainRanks);
    SetSpaceStage(false);
    EXPECT_FALSE(IsSpaceStage());
    EXPECT_EQ(GetTerrainFactor(tag, unit), 40);
    // Cell, layer and ranks stay as they were; the scenario alone lifts the factor from 40 to 110.
    SetSpaceStage(true);
    EXPECT_TRUE(IsSpaceStage());
    EXPECT_EQ(GetTerrainFactor(tag, unit), 110);
    // Space terrain takes the space ranks on every layer.
    SetSpaceStage(false);
    SetTerrain(3, 3, ruletest::kTerrainSpace);
    tag->State().layer = 1;
    EXPECT_EQ(GetTerrainFactor(tag, unit), 110);
}

// In the low byte 0x02 is air, 0x08 ground, 0x20 water and 0x80 the under layer. The result holds
// the layers the move type can use on that cell, and 0 means none.
TEST_F(SquadQueriesTest, CellMoveFlagsByMoveTypeAndTerrain) {
    SetTerrain(1, 0, ruletest::kTerrainSea);
    SetTerrain(2, 0, ruletest::kTerrainCliff);
    SetTerrain(3, 0, ruletest::kTerrainSpace);
    SetTerrain(4, 0, ruletest::kTerrainShallows);
    struct Case {
        const char* name;
        // Move type in the high byte, layer flags in the low byte.
        uint16_t moveInfo;
        // Expected flags in the order of the cells x = 0 to 4; cell 0 keeps the open land of the
        // fixture.
        uint8_t plain, sea, cliff, space, shallows;
    };
    // The walker's 0x08 turns into 0x20 on sea and shallows and into 0 on the cliff. The flyer
    // keeps its air flag over all three. Space answers 8 for every type here, even for 83, which
    // brings only the water flag.
    const Case cases[] = {
        {"walker", 18 << 8 | 0x08, 8, 0x20, 0, 8, 0x20},
        {"flyer", 72 << 8 | 0x0A, 0x0A, 0x22, 2, 8, 0x22},
        {"81", 81 << 8 | 0x02, 2, 2, 2, 8, 2},
        {"82", 82 << 8 | 0x22, 2, 0x22, 2, 8, 0x22},
        {"83", 83 << 8 | 0x20, 0, 0x20, 0, 8, 0x20},
        {"under", 0x80 | 0x08, 8, 0xA0, 0, 8, 0x20},  // the under layer only where the row allows it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetCellMoveFlags(c.moveInfo, 0, 0), c.plain);
        EXPECT_EQ(GetCellMoveFlags(c.moveInfo, 1, 0), c.sea);
        EXPECT_EQ(GetCellMoveFlags(c.moveInfo, 2, 0), c.cliff);
        EXPECT_EQ(GetCellMoveFlags(c.moveInfo, 3, 0), c.space);
        EXPECT_EQ(GetCellMoveFlags(c.moveInfo, 4, 0), c.shallows);
    }
}

TEST_F(SquadQueriesTest, StageRuleZeroOffersNoAirLayer) {
    Coordinator* flyer = Make();
    SetMoveCaps(flyer, 0b011);
    TagDun* tag = Place(flyer, 0, 3, 3);
    tag->State().layer = 1;
    // Air and ground capability together give move type 72 with the flags 0x02 and 0x08.
    EXPECT_EQ(UnitMoveCapability(flyer), 72 << 8 | 0x0A);
    EXPECT_EQ(rask::mt::GetCellMoveFlags(tag, 3, 3), 0x0A);
    EXPECT_EQ(rask::mt::GetLayerChangeOptions(tag) & 0xFF, 0x02);
    // The squad stands on layer 1, yet the class is 0: it follows the layers the cell offers, air
    // first, and not the current layer.
    EXPECT_EQ(GetTagCellMoveClass(tag), 0);
    // The rule stays on for the special flyer further down; the fixture's TearDown switches it
    // off.
    SetStageRule(0, true);
    EXPECT_EQ(rask::mt::GetCellMoveFlags(tag, 3, 3), 0x08);
    EXPECT_EQ(rask::mt::GetLayerChangeOptions(tag) & 0xFF, 0);
    EXPECT_EQ(GetTagCellMoveClass(tag), 1);
    // A special flyer (move type 81) has nothing left at all.
    Coordinator* special = Make();
    // The definition flags 0x11 turn an air-only unit into type 81. Air is its one layer over
    // plain land, so striking it leaves 0.
    SetMoveCaps(special, 0b001, 0x11);
    EXPECT_EQ(UnitMoveCapability(special) >> 8, 81);
    EXPECT_EQ(GetCellMoveFlags(UnitMoveCapability(special), 3, 3), 0);
}

TEST_F(SquadQueriesTest, LayerChangeOptionsAndTerrainMode) {
    Coordinator* unit = Make();
    SetMoveCaps(unit, 0b111);  // air, ground, water
    TagDun* tag = Place(unit, 0, 3, 3);
    tag->State().layer = 0;  // in the air over land: may land
    // The low byte names the layer that can be changed to, without the current one; the high byte
    // carries the move type, 78 for all three capabilities.
    EXPECT_EQ(rask::mt::GetLayerChangeOptions(tag), (78 << 8) | 0x08);
    EXPECT_EQ(GetTagCellTerrainMode(tag, 0), 0);
    tag->State().layer = 1;  // on the ground: may take off
    EXPECT_EQ(rask::mt::GetLayerChangeOptions(tag), (78 << 8) | 0x02);
    EXPECT_EQ(GetTagCellTerrainMode(tag, 0), 1);
    SetTerrain(3, 3, ruletest::kTerrainCliff);  // no landing on a special row
    tag->State().layer = 0;
    EXPECT_EQ(rask::mt::GetLayerChangeOptions(tag) & 0xFF, 0);
    SetTerrain(3, 3, ruletest::kTerrainSea);
    // Over the sea the way down leads to the water layer, 0x20, instead of the ground.
    EXPECT_EQ(rask::mt::GetLayerChangeOptions(tag) & 0xFF, 0x20);
    // A walker: at home on the water layer of the sea, out of place on its ground layer there; on a cliff it has
    // no layer at all, and only force makes it count as on land.
    SetMoveCaps(unit, 0b010);
    tag->State().layer = 2;
    EXPECT_EQ(GetTagCellTerrainMode(tag, 0), 0);
    // Class 2 is the water layer, the only one a walker has on this cell.
    EXPECT_EQ(GetTagCellMoveClass(tag), 2);
    tag->State().layer = 1;
    EXPECT_EQ(GetTagCellTerrainMode(tag, 0), 3);
    SetTerrain(3, 3, ruletest::kTerrainCliff);
    EXPECT_EQ(GetTagCellTerrainMode(tag, 0), 0);
    // The second argument forces an answer on a cell where the unit has no layer: the mode becomes
    // 2 instead of 0.
    EXPECT_EQ(GetTagCellTerrainMode(tag, 1), 2);
    // -1 stands for no usable layer.
    EXPECT_EQ(GetTagCellMoveClass(tag), -1);
}

TEST_F(SquadQueriesTest, MoveRangeIsCappedAtTwenty) {
    Coordinator* unit = Make();
    TagDun* tag = Place(unit, 0, 3, 3);
    unit->robot->data->movement = 18;
    EXPECT_EQ(rask::mt::GetMoveRange(tag), 18);
    tag->State().exActionFlags = 1;  // EX action 0
    // 18 + 2 reaches the cap exactly; with spirit 10 the sum would be 23 and is cut to 20.
    EXPECT_EQ(rask::mt::GetMoveRange(tag), 20);
    SetSpiritFlag(unit->pilot, 10);
    EXPECT_EQ(rask::mt::GetMoveRange(tag), 20);
    unit->robot->data->movement = 5;
    EXPECT_EQ(rask::mt::GetMoveRange(tag), 10);  // 5 + 3 (spirit 10) + 2 (EX action 0)
    unit->pilot->data->activeSpiritFlags = 0;
    SetSpiritFlag(unit->pilot, 20);  // its neighbour in the word gives no move
    // The EX action is still set, so 5 + 2 remains.
    EXPECT_EQ(rask::mt::GetMoveRange(tag), 7);
    EXPECT_EQ(rask::mt::GetMoveRange(nullptr), 0);
}

// A squad starts from one action; skill 12, skill 18 and the part each raise the count by one
// here.
TEST_F(SquadQueriesTest, ActionCountsFromSkillsAndParts) {
    SetBlankParts();
    Part(3).special115 = 2;
    Coordinator* unit = Make();
    TagDun* tag = Place(unit, 0, 3, 3);
    EXPECT_EQ(rask::mt::GetActionCount(tag), 1);
    GiveSkill(unit, 0, 12);
    EXPECT_EQ(rask::mt::GetActionCount(tag), 2);
    Equip(unit, 0, 3);
    // The part's value is 2, but the count rises only from 2 to 3.
    EXPECT_EQ(rask::mt::GetActionCount(tag), 3);
    // Takes the part's bonus away first, so that the third action below comes from skill 18.
    Equip(unit, 0, 0);
    GiveSkill(unit, 1, 18);
    EXPECT_EQ(rask::mt::GetActionCount(tag), 3);
    TagDun empty;
    // A squad without units still answers 1.
    EXPECT_EQ(rask::mt::GetActionCount(&empty), 1);
}

TEST_F(SquadQueriesTest, BattleCounterAndItsPenalty) {
    SetBlankParts();
    Part(4).special107 = 6;
    Coordinator* unit = Make();
    TagDun* tag = Place(unit, 0, 3, 3);
    // Five calls more than the counter holds: it stops at 20.
    for (int i = 0; i < 25; ++i) rask::mt::CountBattle(tag);
    EXPECT_EQ(tag->State().phaseBattleCount, 20);
    EXPECT_EQ(rask::mt::GetRepeatedBattlePenalty(tag), 100);
    // The part with special107 set cancels the whole penalty, while the counter itself stays.
    Equip(unit, 1, 4);
    EXPECT_EQ(rask::mt::GetRepeatedBattlePenalty(tag), 0);
}

TEST_F(SquadQueriesTest, PhaseRecoveryFromTerrainAndAboard) {
    Coordinator* unit = Make();
    RobotData& data = *unit->robot->data;
    data.maxEn = 150;
    data.en = 100;
    data.hp = 100;
    TagDun* tag = Place(unit, 0, 3, 3);
    SetTerrain(3, 3, ruletest::kTerrainStorm);
    tag->State().layer = 1;
    StartPhaseRecovery(tag);
    EXPECT_EQ(data.en, 85);  // -10 percent of 150
    tag->State().layer = 0;  // flying over the same cell
    StartPhaseRecovery(tag);
    // Terrain acts on the ground layer only, so the squad in the air loses nothing.
    EXPECT_EQ(data.en, 85);
    tag->State().layer = 1;
    GiveSkill(unit, 0, 20);  // doubles the terrain percents
    StartPhaseRecovery(tag);
    // Twice 10 percent of 150 is 30, and 85 - 30 = 55.
    EXPECT_EQ(data.en, 55);

    tag->State().carrierLink = 7;  // aboard: half of each maximum, whatever the terrain
    StartPhaseRecovery(tag);
    EXPECT_EQ(data.hp, 600);
    // 55 + 75 = 130. The next call would pass both maxima, with 1100 HP and 205 EN, and is cut to
    // 1000 and 150.
    EXPECT_EQ(data.en, 130);
    StartPhaseRecovery(tag);
    EXPECT_EQ(data.hp, 1000);
    EXPECT_EQ(data.en, 150);
}

}  // namespace
