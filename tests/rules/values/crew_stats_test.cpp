/*
 * Checks how the members of a crew are listed, how their spirit flags are combined, and how a
 * pilot's battle stats and terrain ranks are read. The tests write straight into pilot data and
 * definitions, then call the rule functions on the unit, the pilot or the tag. MakeCrew has to
 * link the units before crew functions see more than the own pilot. Stat results are also kept in
 * the unit's effect context, which needs the unit placed on a tag, so some tests look at that
 * context as well as at the returned numbers.
 */
#include <gtest/gtest.h>

#include "rules/pilots/pilot_stats.h"
#include "rules/pilots/pilot_values.h"
#include "rules/spirits/spirit_slots.h"
#include "rules/status/ailments.h"
#include "rules/unit_rule_values.h"
#include "rules/values/values_fixture.h"

namespace {

using ruletest::ClauseOf;
using ruletest::Effect;
using vela::mt::Coordinator;

using ruletest::kPilotA;
using ruletest::kPilotB;
using ruletest::kPilotC;
constexpr int32_t kRobot = ruletest::kCrewRobot;

class CrewStatsTest : public ruletest::ValuesWorld {};

TEST_F(CrewStatsTest, CrewListsOwnPilotThenTheRelationChain) {
    Coordinator* main = Make(kPilotA, kRobot);
    Coordinator* sub1 = Make(kPilotB, kRobot);
    Coordinator* sub2 = Make(kPilotC, kRobot);
    PilotObject* crew[kCrewCapacity] = {};

    // No relation entry: the own pilot alone, though the other units name the same robot.
    EXPECT_EQ(ListCrew(main, crew, true), 1);
    EXPECT_EQ(crew[0], main->pilot);
    EXPECT_EQ(ListCrew(main, crew, false), 0);

    MakeCrew(main, {sub1, sub2});
    ASSERT_EQ(ListCrew(main, crew, true), 3);
    EXPECT_EQ(crew[1], sub1->pilot);
    EXPECT_EQ(crew[2], sub2->pilot);
    // Without the own pilot the list closes up: the first relation member moves to index 0 instead
    // of leaving a gap.
    ASSERT_EQ(ListCrew(main, crew, false), 2);
    EXPECT_EQ(crew[0], sub1->pilot);

    Coordinator noPilot;
    EXPECT_EQ(ListCrew(&noPilot, crew, true), 0);
    EXPECT_EQ(ListCrew(nullptr, crew, true), 0);
}

// The crew's flags are the union of its members' words, so an effect set on one pilot counts for
// the whole crew.
TEST_F(CrewStatsTest, CrewSpiritFlagsCombineEveryMember) {
    Coordinator* main = Make(kPilotA, kRobot);
    Coordinator* sub = Make(kPilotB, kRobot);
    MakeCrew(main, {sub});
    SetSpiritFlag(main->pilot, 1);
    SetSpiritFlag(sub->pilot, 6);
    EXPECT_EQ(GetCrewSpiritFlags(main), (1u << 0) | (1u << 5));
    EXPECT_TRUE(HasCrewSpiritEffect(main, 1));
    EXPECT_TRUE(HasCrewSpiritEffect(main, 6));
    EXPECT_FALSE(HasCrewSpiritEffect(main, 2));

    // Above index 7 the bits no longer follow the index: 10 is bit 8, 20 bit 10, 21 bit 11.
    SetSpiritFlag(sub->pilot, 10);
    // The note above counts bits from one, so its bit 8 is 1u << 7 here.
    EXPECT_EQ(GetCrewSpiritFlags(main), (1u << 0) | (1u << 5) | (1u << 7));
    EXPECT_TRUE(HasCrewSpiritEffect(main, 10));
    EXPECT_FALSE(HasCrewSpiritEffect(main, 20));
    // Taking index - 1 as the bit would read bit 7, which effect 10 has just set, and would
    // wrongly report effect 8.
    EXPECT_FALSE(HasCrewSpiritEffect(main, 8));  // shares the bit of 7
    main->pilot->data->activeSpiritFlags = 0;
    sub->pilot->data->activeSpiritFlags = 0;
    SetSpiritFlag(main->pilot, 20);
    EXPECT_EQ(GetCrewSpiritFlags(main), 1u << 9);
    EXPECT_TRUE(HasCrewSpiritEffect(main, 20));
    EXPECT_FALSE(HasCrewSpiritEffect(main, 10));
    EXPECT_FALSE(HasCrewSpiritEffect(main, 9));  // no flag of its own
    // With every bit set, only the index mapping can still say no, so index 0 must be refused
    // before any bit is tested.
    main->pilot->data->activeSpiritFlags = ~0u;
    EXPECT_FALSE(HasCrewSpiritEffect(main, 0));
    rask::mt::TagDun* tag = Place(main, 0, 1, 1);
    EXPECT_TRUE(HasTagCrewSpiritEffect(tag, 6));
    EXPECT_EQ(GetTagCrewSpiritFlags(nullptr), 0u);
}

TEST_F(CrewStatsTest, AilmentFiveHalvesTheStatsTowardZero) {
    Coordinator* unit = Make(kPilotA, kRobot);
    rask::mt::TagDun* tag = Place(unit, 0, 1, 1);
    SetStats(unit, {101, 99, 0, 3, 57, 400});
    SetPilotAilmentLevel(unit->pilot, 5, 1);
    PilotStats stats;
    ComputePilotStats(unit->pilot, stats, nullptr);
    // Odd values lose their half: 101 gives 50 and 3 gives 1. The change marker is -1 where a stat
    // fell and 0 for the stat that was already zero.
    EXPECT_EQ(std::vector<int16_t>(stats.stats, stats.stats + 6), (std::vector<int16_t>{50, 49, 0, 1, 28, 200}));
    EXPECT_EQ(std::vector<int16_t>(stats.changes, stats.changes + 6), (std::vector<int16_t>{-1, -1, 0, -1, -1, -1}));
    UnitEffectParams* context = GetEffectParams(unit, tag);
    ASSERT_NE(context, nullptr);
    // The computation leaves its result in the unit's context: state 1 stands for halved stats,
    // and the cached sixth stat is 400 / 2.
    EXPECT_EQ(context->statsState, 1);
    EXPECT_EQ(context->cachedPilotStats[5], 200);

    // The battle-state bit and a flagged fixed pilot halve as well; without either, the bonuses raise the stats.
    SetPilotAilmentLevel(unit->pilot, 5, 0);
    // Ailment levels take two bits per kind in this word, so bit 8 is level 1 of kind 5.
    const uint32_t inflicting = 0x100;
    EXPECT_EQ(GetPilotStat(unit->pilot, 1, &inflicting), 50);
    unit->pilot->definition->flags |= kPilotFixed;
    // The fixed flag alone does not halve. It stays set below, yet the stat is back at 400 once
    // this state bit is cleared.
    GetDataModelState().gameStateFlags = 0x80000000u;
    EXPECT_EQ(GetPilotStat(unit->pilot, 6), 200);
    GetDataModelState().gameStateFlags = 0;
    EXPECT_EQ(GetPilotStat(unit->pilot, 6), 400);
    EXPECT_EQ(context->statsState, 0);
    // Stats are numbered 1 to 6 in this call, and a number past the end gives 0.
    EXPECT_EQ(GetPilotStat(unit->pilot, 7), 0);
}

TEST_F(CrewStatsTest, BattleBonusesApplyToCombatPilotsOnly) {
    // Type 16 raises the first stat by 10 and type 20 lowers the fourth by 5, which gives both
    // directions of the change marker.
    const std::vector<EffectRecord> effects = {Effect(16, 10), Effect(20, -5)};
    const std::vector<EffectClause> clauses = {ClauseOf({}, effects)};
    const AbilityEntry entry = EntryOf(clauses);
    Coordinator* unit = Make(kPilotA, kRobot);
    Place(unit, 0, 1, 1);
    GivePilotAbility(unit, entry);
    SetStats(unit, {100, 100, 100, 100, 100, 100});
    PilotStats stats;
    ComputePilotStats(unit->pilot, stats, nullptr);
    EXPECT_EQ(stats.stats[0], 110);
    EXPECT_EQ(stats.stats[3], 95);
    EXPECT_EQ(stats.changes[0], 1);
    EXPECT_EQ(stats.changes[3], -1);

    // Zeroing the definition's first stat makes the pilot non-combat without touching the stored
    // stats of 100. Neither the bonuses nor the ailment may then change them.
    unit->pilot->definition->baseStats[0] = 0;
    SetPilotAilmentLevel(unit->pilot, 5, 2);
    ComputePilotStats(unit->pilot, stats, nullptr);
    EXPECT_EQ(std::vector<int16_t>(stats.stats, stats.stats + 6), std::vector<int16_t>(6, 100));
    EXPECT_EQ(std::vector<int16_t>(stats.changes, stats.changes + 6), std::vector<int16_t>(6, 0));
}

TEST_F(CrewStatsTest, PilotTerrainRanksAreTheStoredOnes) {
    Coordinator* unit = Make(kPilotA, kRobot);
    const uint8_t ranks[4] = {0, 2, 5, 1};
    std::copy_n(ranks, 4, unit->pilot->data->terrainRanks);
    // The terrain number indexes the array directly, so 2 reads the third entry and 4 is the first
    // number out of range.
    EXPECT_EQ(GetPilotTerrainRank(unit, unit->pilot, 2), 5);
    EXPECT_EQ(GetPilotTerrainRank(unit, unit->pilot, 4), 0);
    // The stored rank for terrain 1 is 2, so the 0 comes from the missing pilot.
    EXPECT_EQ(GetPilotTerrainRank(unit, nullptr, 1), 0);
}

}  // namespace
