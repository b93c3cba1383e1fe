/*
 * Checks how a robot's working values come from its master record, and how combat stats, movement,
 * HP, EN and upgrade costs follow from them. A test builds a unit with MakeRobot, changes effects,
 * upgrade nibbles, parts or Will, calls RecomputeParameters and reads the results from
 * unit->robot->data. That stored record is the shared state: later queries such as GetMovement and
 * ComputeCombatStats start from it and add what depends on the moment. Changed inputs therefore
 * show only after another recompute, and a changed effect source also needs ClearEffectCaches
 * first.
 */
#include <gtest/gtest.h>

#include "rules/pilots/pilot_values.h"
#include "rules/robots/part_bonus.h"
#include "rules/robots/robot_values.h"
#include "rules/status/ailments.h"
#include "rules/unit_rule_values.h"
#include "rules/values/values_fixture.h"

namespace {

using ruletest::ClauseOf;
using ruletest::Effect;
using vela::mt::Coordinator;

// Fixture that owns the effect data its tests hand to a pilot, so the records, clauses and entries
// last as long as the test does.
class RobotValuesTest : public ruletest::ValuesWorld {
protected:
    // A robot master record with every value set; levels 0, no parts.
    Coordinator* MakeRobot() {
        Coordinator* unit = Make();
        RobotDefinition& master = *unit->robot->definition;
        // The two low bits set here reach movementCaps on a recompute: 0xA0 in the robot data
        // becomes 0xA3.
        master.flags = 0b0011;
        master.baseMaxHp = 4000;
        master.baseMaxEn = 150;
        master.hpPerLevel = 250;
        master.baseSight = 110;
        master.baseMobility = 120;
        master.baseArmour = 1300;
        master.enPerLevel = 10;
        master.sightPerLevel = 3;
        master.mobilityPerLevel = 4;
        master.armourPerLevel = 50;
        master.baseMovement = 5;
        // Four different ranks, so a terrain written to the wrong place shows up in a comparison.
        // A lower rank is the better one.
        const uint8_t terrain[4] = {1, 2, 3, 4};
        std::copy_n(terrain, 4, master.baseTerrain);
        // Bits above the low four are preset because a recompute has to leave them alone; starting
        // from 0 would not show that.
        unit->robot->data->movementCaps = 0xA0;
        return unit;
    }

    // Wraps the effects in one clause without conditions, puts that clause in one ability entry
    // and gives it to the pilot. Each layer is stored first and the next is built from back(),
    // since the parameter itself has been moved from. Clearing the caches last makes the next
    // evaluation see the new ability.
    void GiveEffects(Coordinator* unit, std::vector<EffectRecord> effects) {
        effects_.push_back(std::move(effects));
        clauses_.push_back({ClauseOf({}, effects_.back())});
        entries_.push_back(EntryOf(clauses_.back()));
        GivePilotAbility(unit, entries_.back());
        ClearEffectCaches();
    }

    static std::vector<uint8_t> Ranks(const Coordinator* unit) {
        return {unit->robot->data->terrainRanks, unit->robot->data->terrainRanks + 4};
    }

    // Deques, because push_back on a deque leaves references to existing elements valid. A second
    // GiveEffects in the same test thus does not move the data of the first, as a growing vector
    // could.
    std::deque<std::vector<EffectRecord>> effects_;
    std::deque<std::vector<EffectClause>> clauses_;
    std::deque<AbilityEntry> entries_;
};

TEST_F(RobotValuesTest, MasterValuesAloneWithoutLevelsPartsOrEffects) {
    Coordinator* unit = MakeRobot();
    RecomputeParameters(unit, kRecomputeAll);
    const RobotData& data = *unit->robot->data;
    EXPECT_EQ(data.maxHp, 4000);
    EXPECT_EQ(data.maxEn, 150);
    EXPECT_EQ(data.sight, 110);
    EXPECT_EQ(data.mobility, 120);
    EXPECT_EQ(data.armour, 1300);
    EXPECT_EQ(data.movement, 5);
    EXPECT_EQ(data.movementCaps, 0xA3);  // the high four bits stay
    EXPECT_EQ(Ranks(unit), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(data.hp, 1000);  // current values untouched
    EXPECT_EQ(GetMovement(unit), 5);

    // A coordinator with nothing attached runs through the same calls: the recompute has to return
    // normally and the flag query answers false.
    Coordinator robotless;
    RecomputeParameters(&robotless, kRecomputeAll);
    EXPECT_FALSE(IsRobotMoveFlag0(&robotless, nullptr));
}

// Adds up every source for one unit and then recomputes from the upgrades alone.
TEST_F(RobotValuesTest, EffectsUpgradesAndPartsInTheirOrder) {
    // Part() indexes the loaded part table, so the blank rows have to be in the database before
    // the first edit.
    SetBlankParts();
    Part(1).movement = 255;  // an 8-bit addition wraps
    Part(1).maxHp = -500;
    Part(1).maxEn = 20;
    Part(1).armour = 100;
    Part(1).mobility = 5;
    Part(1).sight = 6;
    Coordinator* unit = MakeRobot();
    Place(unit, 0, 1, 1);
    Equip(unit, 0, 1);
    // The types raise, in this order, max HP by 1000, max EN by 30, armour by 7 and movement by 1.
    GiveEffects(unit, {Effect(75, 1000), Effect(76, 30), Effect(77, 7), Effect(80, 1)});
    // Levels are packed two to a byte and multiplied by the master's growth per level. The high
    // nibble of 0x20 is HP level 2, worth 2 x 250 = 500.
    unit->robot->data->upgrades[0] = 0x20;  // HP level 2
    unit->robot->data->upgrades[1] = 0x31;  // EN 1, sight 3
    // The low nibble is mobility, 2 x 4 = 8, and the high nibble armour, 1 x 50 = 50.
    unit->robot->data->upgrades[2] = 0x12;  // mobility 2, armour 1
    RecomputeParameters(unit, kRecomputeAll);
    const RobotData& data = *unit->robot->data;
    EXPECT_EQ(data.maxHp, 4000 + 1000 + 500 - 500);
    EXPECT_EQ(data.maxEn, 150 + 30 + 10 + 20);
    EXPECT_EQ(data.armour, 1300 + 7 + 50 + 100);
    EXPECT_EQ(data.sight, 110 + 9 + 6);
    EXPECT_EQ(data.mobility, 120 + 8 + 5);
    // 5 + 1 + 255 = 261, which leaves 5 in eight bits, so a part value of 255 acts as minus one.
    EXPECT_EQ(data.movement, (5 + 1 + 255) & 0xFF);

    // Master plus upgrades only: 4000 + 500 = 4500, without the effect's 1000 or the part's -500.
    // The reference `data` still points at the same record and shows the new value.
    RecomputeParameters(unit, kRecomputeUpgrades);
    EXPECT_EQ(data.maxHp, 4500);
}

TEST_F(RobotValuesTest, TerrainRanksFromEffectsCustomBonusAndParts) {
    SetBlankParts();
    Part(2).terrainOverride = 2;  // space := 0
    Part(3).terrainOverride = 1;  // air := 0
    Part(4).terrainOverride = 5;  // every override but 0 becomes 1
    Coordinator* unit = MakeRobot();
    Place(unit, 0, 1, 1);

    // Type 81 takes the land rank from 2 to 0. The 5 of type 82 would raise a rank, that is worsen
    // it, and is dropped, so rank 3 stays.
    GiveEffects(unit, {Effect(81, -2), Effect(82, 5)});
    RecomputeParameters(unit, kRecomputeAll);
    EXPECT_EQ(Ranks(unit), (std::vector<uint8_t>{1, 0, 3, 4}));  // a negative bonus never worsens

    // Takes the effects away, caches included, so the land rank of 0 below can come only from the
    // custom bonus.
    unit->pilot->data->pilotAbility = 0;
    ClearEffectCaches();
    unit->robot->data->upgrades[3] = 0x52;  // custom bonus 2: land; the high nibble stays
    RecomputeParameters(unit, kRecomputeAll);
    EXPECT_EQ(Ranks(unit), (std::vector<uint8_t>{1, 0, 3, 4}));
    unit->robot->data->upgrades[3] = 0;

    Equip(unit, 0, 2);
    RecomputeParameters(unit, kRecomputeAll);
    EXPECT_EQ(Ranks(unit), (std::vector<uint8_t>{1, 2, 3, 0}));

    // Slot 0 is overwritten, so the space override of kind 2 is gone. Kind 3 sets air to 0 and
    // kind 4 turns the other three to 1 without touching that 0, although it sits in the later
    // slot.
    Equip(unit, 0, 3);
    Equip(unit, 1, 4);
    PartBonusTotals totals;
    SumPartBonuses(unit, totals);
    EXPECT_EQ(std::vector<int16_t>(totals.terrainOverrides, totals.terrainOverrides + 4),
              (std::vector<int16_t>{0, 1, 1, 1}));
    // Overrides replace the master's ranks and are not added to them: {1, 2, 3, 4} becomes {0, 1,
    // 1, 1}.
    RecomputeParameters(unit, kRecomputeAll);
    EXPECT_EQ(Ranks(unit), (std::vector<uint8_t>{0, 1, 1, 1}));
}

// The Will limit is inclusive: 129 leaves armour at 1300, and 130 adds the part's 500. The part is
// judged at recompute time, so a change of Will alone does not alter the stored armour.
TEST_F(RobotValuesTest, RequiredWillPartCountsFromItsWill) {
    SetBlankParts();
    Part(7).requiredWill = 130;
    Part(7).armour = 500;
    Coordinator* unit = MakeRobot();
    Equip(unit, 0, 7);
    unit->pilot->data->will = 129;
    RecomputeParameters(unit, kRecomputeAll);
    EXPECT_EQ(unit->robot->data->armour, 1300);
    unit->pilot->data->will = 130;
    RecomputeParameters(unit, kRecomputeAll);
    EXPECT_EQ(unit->robot->data->armour, 1800);
    // Without a pilot there is no Will to compare, and a part that requires some does not count.
    unit->pilot = nullptr;
    RecomputeParameters(unit, kRecomputeAll);
    EXPECT_EQ(unit->robot->data->armour, 1300);
}

TEST_F(RobotValuesTest, PartTotalsCountersBarriersAndRow82) {
    SetBlankParts();
    // The armour column is 0 here and blank in the other rows, yet the total is 300: that amount
    // comes from a rule tied to a kind, not from the column.
    Part(82).armour = 0;
    Part(10).barrier = 1;
    Part(11).special107 = 6;
    Part(11).special115 = 8;
    Part(12).movementGrant = 2;
    Part(13).movementGrant = 3;
    // Kind 10 is listed three times and the barrier count is still 4, so one of the other kinds
    // adds a barrier without having the barrier column set.
    const uint8_t kinds[] = {82, 10, 11, 12, 13, 10, 10};
    Coordinator* unit = MakeRobot();
    PartBonusTotals totals;
    SumPartBonusesForKinds(kinds, unit, totals);
    EXPECT_EQ(totals.armour, 300);
    EXPECT_EQ(totals.barrierCount, 4);
    EXPECT_EQ(totals.barriers[3], kPartBarrierKind);
    // The counter is indexed by the column's value, 6, while grants are stored one lower: grant
    // value 2 counts in element 1 and value 3 in element 2.
    EXPECT_EQ(totals.counts107[6], 1);
    EXPECT_EQ(totals.movementGrants[1], 1);
    EXPECT_EQ(totals.movementGrants[2], 1);

    // Move-type index 81 (flag bit 0 with bit 4) lets only grant 0 through.
    unit->robot->definition->flags = 0x11;
    // The same totals object is passed again. The grants fall from 1 to 0, so the call starts from
    // cleared totals and does not add to the earlier ones.
    SumPartBonusesForKinds(kinds, unit, totals);
    EXPECT_EQ(totals.movementGrants[1], 0);
    EXPECT_EQ(totals.movementGrants[2], 0);

    // Equip also sets the slot count to 4, so the count has to be lowered after this call, not
    // before it.
    Equip(unit, 3, 11);
    EXPECT_TRUE(HasSupportRangePart(unit));
    unit->robot->definition->basePartSlots = 3;  // slot 3 no longer counts
    EXPECT_FALSE(HasSupportRangePart(unit));
    // The kind is still stored in slot 3, but with three slots the valid indices are 0 to 2 and
    // the query answers 0.
    EXPECT_EQ(GetPartKind(unit, 3), 0);
    // The table has rows 0 to 86, so 87 is just past its end. Kind 0 stands for an empty slot and
    // has no row either, though row 0 is loaded.
    EXPECT_EQ(GetPartMasterRow(87), nullptr);
    EXPECT_EQ(GetPartMasterRow(0), nullptr);
}

TEST_F(RobotValuesTest, CombatStatsWithWillSystemsAilmentsAndTrend) {
    Coordinator* unit = MakeRobot();
    RecomputeParameters(unit, kRecomputeAll);
    // The Will system bonus is added when the stats are queried, so neither the bit nor the Will
    // needs another recompute.
    unit->robot->data->abilityBits.Set(43, true);
    unit->pilot->data->will = 150;
    int32_t armour, mobility, sight;
    ComputeCombatStats(unit, armour, mobility, sight);  // the system's motion is not ready: no bonus
    EXPECT_EQ(armour, 1300);
    EXPECT_EQ(mobility, 120);
    testsupport::MakeMotionReady(7);
    ComputeCombatStats(unit, armour, mobility, sight);
    EXPECT_EQ(armour, 1300 + 250);
    EXPECT_EQ(mobility, 120 + 25);
    EXPECT_EQ(sight, 110 + 25);

    // The stored ailment, kind 2 at level 1, takes mobility from 120 to 90. The two bits of the
    // mask account for the rest, armour 1300 - 200 and sight 110 - 30, without being stored on the
    // unit.
    unit->robot->data->abilityBits.Set(43, false);
    SetRobotAilmentLevel(unit->robot->data, 2, 1);
    const uint32_t inflicting = 0x80 | 0x200;
    ComputeCombatStats(unit, armour, mobility, sight, &inflicting);
    EXPECT_EQ(armour, 1100);
    EXPECT_EQ(mobility, 90);
    EXPECT_EQ(sight, 80);
    unit->robot->data->armour = 100;
    // 100 - 200 would be negative; the stat is held at 0.
    EXPECT_EQ(GetCombatStat1(unit, &inflicting), 0);
    int16_t trend[6];
    // The first three elements are armour, mobility and sight, the last three their direction. No
    // mask is passed here, so only mobility, 90 against a stored 120, has a trend of -1.
    GetCombatStatsWithTrend(unit, trend);
    EXPECT_EQ(std::vector<int16_t>(trend, trend + 6), (std::vector<int16_t>{100, 90, 110, 0, -1, 0}));
}

TEST_F(RobotValuesTest, MovementAddsTypeEightyEightAndTheTacMoveBonusWhileCharged) {
    Coordinator* unit = MakeRobot();
    RecomputeParameters(unit, kRecomputeAll);
    rask::mt::TagDun* tag = Place(unit, 0, 1, 1);
    GiveEffects(unit, {Effect(88, 2)});
    // The effect is given after the recompute, so stored movement is still 5 and GetMovement
    // itself adds the 2.
    EXPECT_EQ(GetMovement(unit), 7);
    GetTacState().obtained[9] = 1;
    tag->State().tensionGauge = 2;
    EXPECT_EQ(GetMovement(unit), 7) << "tension 2 is not charged";
    tag->State().tensionGauge = 3;
    EXPECT_EQ(GetMovement(unit), 8);
}

TEST_F(RobotValuesTest, HpAndEnOperations) {
    Coordinator* unit = MakeRobot();
    RobotData& data = *unit->robot->data;
    // Without a recompute the unit keeps its earlier max HP of 1000, not the master's 4000, and
    // 900 + 500 stops there. The calls answer the amount really applied, here 100.
    data.hp = 900;
    EXPECT_EQ(AddHp(unit, 500), 100);
    EXPECT_EQ(GetUnlockContext().actor, unit);  // the restored unit reported
    EXPECT_EQ(SubtractHp(unit, 1200), 1000);
    EXPECT_EQ(data.hp, 0);
    // EN goes from 100 to its limit of 200, then down to 150, and the last call takes only the 150
    // that are left.
    EXPECT_EQ(AddUnitEn(unit, 150), 100);
    EXPECT_EQ(SubtractUnitEn(unit, 50), 50);
    EXPECT_EQ(SubtractUnitEn(unit, 500), 150);
    EXPECT_EQ(data.en, 0);
}

TEST_F(RobotValuesTest, PhaseRecovery) {
    SetBlankParts();
    Part(9).enRecovery = 10;
    Coordinator* unit = MakeRobot();
    RecomputeParameters(unit, kRecomputeAll);
    RobotData& data = *unit->robot->data;
    rask::mt::TagDun* tag = Place(unit, 0, 1, 1);

    // Full HP with 30 percent: no HP, but recorded; EN always gains 5.
    data.hp = data.maxHp;
    data.en = 100;
    data.abilityBits.Set(28, true);
    RecoverAtPhaseStart(unit, tag);
    EXPECT_EQ(data.hp, 4000);
    EXPECT_EQ(GetUnlockContext().actor, unit);
    EXPECT_EQ(data.en, 105);

    data.abilityBits.Set(28, false);
    // 10 percent of 4000 is 400, giving 1400. For EN, 20 percent of 150 is 30, and 105 + 30 + 5 =
    // 140.
    data.hp = 1000;
    Equip(unit, 0, 9);
    GetTacState().obtained[2] = 1;
    // Clears the actor left by the call before, which would otherwise satisfy the later check by
    // itself.
    ResetUnlockContext();
    RecoverAtPhaseStart(unit, tag);  // HP 10 percent from the tactical bonus, EN 20 percent + 5
    EXPECT_EQ(data.hp, 1400);
    EXPECT_EQ(data.en, 140);
    EXPECT_EQ(GetUnlockContext().actor, unit);

    GetTacState().obtained[2] = 0;
    data.en = data.maxEn;
    ResetUnlockContext();
    RecoverAtPhaseStart(unit, tag);
    EXPECT_EQ(data.hp, 1400);
    EXPECT_EQ(data.en, 150);
    EXPECT_EQ(GetUnlockContext().actor, nullptr);  // HP percent 0: not recorded
}

TEST_F(RobotValuesTest, RestoresRecomputeAndRefill) {
    Coordinator* unit = MakeRobot();
    // Restores to 4000 with no recompute before it, so FullRestore refreshes the maximum first and
    // then fills up to it.
    FullRestore(unit);
    EXPECT_EQ(unit->robot->data->hp, 4000);
    EXPECT_EQ(unit->robot->data->en, 150);

    unit->pilot->definition->baseMaxSp = 101;
    // Kill rank sets the starting share of SP: of 101, rank 2 gives 76 (three quarters) and rank 1
    // gives 51 (half), fractions going up.
    unit->pilot->data->killRank = 2;
    // Movement rises from 5 to 6 without a separate call, so this one recomputes as well.
    SetNibble132AndRestore(unit, 5);
    EXPECT_EQ(unit->robot->data->movement, 6);
    FullRestoreWithCrew(unit);
    EXPECT_EQ(unit->pilot->data->maxSp, 101);
    EXPECT_EQ(unit->pilot->data->sp, 76);
    unit->pilot->data->killRank = 1;
    SetPilotSpToStartValue(unit->pilot);
    EXPECT_EQ(unit->pilot->data->sp, 51);
}

TEST_F(RobotValuesTest, UpgradeBookkeeping) {
    Coordinator* unit = MakeRobot();
    RobotData& data = *unit->robot->data;
    // All five stats at level 10: 50 of 50 levels is 100 percent. In game mode 2 the limit is 15,
    // and 50 of 75 is 66 after the fraction is cut.
    data.upgrades[0] = 0xA0;
    data.upgrades[1] = 0xAA;
    data.upgrades[2] = 0xAA;
    EXPECT_EQ(GetUpgradePercent(unit->robot), 100);
    EXPECT_TRUE(CanChooseCustomBonus(unit->robot));
    EXPECT_EQ(GetMaxUpgradeLevel(), 10);
    GetGameProgress().gameMode = 2;
    EXPECT_EQ(GetUpgradePercent(unit->robot), 66);
    EXPECT_EQ(GetMaxUpgradeLevel(), 15);
    // A bonus already chosen in the low nibble blocks another choice. It is emptied again before
    // the next check, so that one depends on the stat levels alone.
    data.upgrades[3] = 0x01;
    EXPECT_FALSE(CanChooseCustomBonus(unit->robot));
    data.upgrades[3] = 0;
    // Mobility drops to 9, one short of the levels that passed above.
    data.upgrades[2] = 0xA9;
    EXPECT_FALSE(CanChooseCustomBonus(unit->robot));

    // Arguments are the stat, the present level and the wanted level. An empty range, an unknown
    // stat (5) and a level past 15 are all answered with 0, so 0 does not tell a caller that an
    // upgrade is free.
    EXPECT_EQ(GetStatUpgradeCost(0, 3, 5), 1800);
    EXPECT_EQ(GetStatUpgradeCost(2, 0, 0), 0);
    EXPECT_EQ(GetStatUpgradeCost(1, 0, 15), 13500);
    EXPECT_EQ(GetStatUpgradeCost(5, 0, 1), 0);
    EXPECT_EQ(GetStatUpgradeCost(0, 0, 16), 0);
    EXPECT_EQ(GetWeaponUpgradeCost(4, 10, 11), 8000);
    // Three levels of 50 armour each make 150; equal levels gain nothing.
    EXPECT_EQ(GetUpgradeGain(unit->robot, kUpgradeArmour, 2, 5), 150);
    EXPECT_EQ(GetUpgradeGain(unit->robot, kUpgradeHp, 5, 5), 0);
}

}  // namespace
