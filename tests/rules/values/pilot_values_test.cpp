/*
 * Checks the values a pilot carries through a stage: experience, level, SP, Will, kill count and
 * rank, ailments, lock timers and support counts. Tests change the definition or the stored data,
 * call one rule function, and read back the pilot data. Definition values reach the stored stats
 * and maximum SP through RefreshPilotFromDefinition, so tests that depend on them call it first or
 * use a function that refreshes. Reports go to one shared unlock context, which must be reset
 * before a test can show that nothing was reported.
 */
#include <gtest/gtest.h>

#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_values.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/spirits/spirit_rows.h"
#include "rules/values/values_fixture.h"

namespace {

using ruletest::ClauseOf;
using ruletest::Effect;
using vela::mt::Coordinator;

using ruletest::kPilotA;
using ruletest::kPilotB;
using ruletest::kPilotC;
constexpr int32_t kPilotRobot = ruletest::kCrewRobot;

// Adds a simple growth table, a pilot with round base values and a way to hand out effects, so
// that the expected numbers can be worked out by hand.
class PilotValuesTest : public ruletest::ValuesWorld {
protected:
    // Growth type 0: level 1 uses row 0 (nothing), every later level row 1 (+1 to each stat, +3 maximum SP).
    void SetSimpleGrowth() {
        std::vector<uint8_t> index(99, 1);
        index[0] = 0;
        GrowRow none{};
        GrowRow row{{1, 1, 1, 1, 1, 1}, 3, 0};
        SetGrowth(index, {none, row});
    }

    // A unit whose definition gives maximum SP 50 and stats 100 (level 1, experience 0).
    Coordinator* MakeFresh(int32_t pilotId = kPilotA) {
        Coordinator* unit = Make(pilotId, kPilotRobot);
        unit->pilot->definition->baseMaxSp = 50;
        // The first stat must not be zero, since that would make the pilot non-combat and switch
        // off stat growth and effects. Tests for that case zero it themselves.
        for (uint8_t& stat : unit->pilot->definition->baseStats) stat = 100;
        return unit;
    }

    // Stores the effects first and builds the clause from the stored copy, so nothing refers to
    // the parameter after it goes out of scope.
    const std::vector<EffectClause>& Clauses(std::vector<EffectRecord> effects) {
        effects_.push_back(std::move(effects));
        clauses_.push_back({ClauseOf({}, effects_.back())});
        return clauses_.back();
    }
    void GiveEffects(Coordinator* unit, std::vector<EffectRecord> effects) {
        entries_.push_back(EntryOf(Clauses(std::move(effects))));
        GivePilotAbility(unit, entries_.back());
        // Contexts computed before the ability was given would still lack its effects, so they are
        // dropped here.
        ClearEffectCaches();
    }

    // These are deques because push_back leaves references to existing elements valid. With
    // vectors, a second GiveEffects in one test could move the records that an earlier clause or
    // entry refers to.
    std::deque<std::vector<EffectRecord>> effects_;
    std::deque<std::vector<EffectClause>> clauses_;
    std::deque<AbilityEntry> entries_;
};

// A level takes 500 experience, so level 99 begins at 98 * 500 = 49000, which is also the cap.
TEST_F(PilotValuesTest, ExperienceStopsAt49000AndLevel99) {
    Coordinator* unit = MakeFresh();
    unit->pilot->data->experience = 48999;
    AddPilotExp(unit->pilot, 1);
    EXPECT_EQ(unit->pilot->data->experience, 49000);
    EXPECT_EQ(unit->pilot->data->level, 99);
    EXPECT_EQ(GetUnlockContext().pilot, unit->pilot);  // the level-up was reported
    EXPECT_EQ(GetExpToNextLevel(unit->pilot), 0);
    ResetUnlockContext();
    AddPilotExp(unit->pilot, 300);
    EXPECT_EQ(unit->pilot->data->experience, 49000);
    EXPECT_EQ(GetUnlockContext().pilot, nullptr);  // no level gained: nothing reported

    // A large addition does not wrap around in 16 bits.
    unit->pilot->data->experience = 48000;
    // The sum is 68000. Cut to 16 bits it would be 2464, below the cap, so the limit has to be
    // applied to the wider value.
    AddPilotExp(unit->pilot, 20000);
    EXPECT_EQ(unit->pilot->data->experience, 49000);

    unit->pilot->data->experience = 1234;
    unit->pilot->data->level = 3;
    // Level 3 covers 1000 to 1499, and 1500 - 1234 leaves 266.
    EXPECT_EQ(GetExpToNextLevel(unit->pilot), 266);
}

TEST_F(PilotValuesTest, LevelUpAddsMaximumSpGrowthToSp) {
    SetSimpleGrowth();
    Coordinator* unit = MakeFresh();
    // The definition's slot and the pilot's stored slot both name kind 4. The 2 is the level at
    // which the slot is learned.
    unit->pilot->definition->spirits[0] = SpiritSlot{4, 2, 20, {}};
    unit->pilot->data->spirits[0].kind = 4;
    RefreshPilotFromDefinition(unit->pilot, kRefreshAll);
    EXPECT_EQ(unit->pilot->data->maxSp, 50);
    // SP is set after the refresh and starts full, so the later 53 shows that the growth of 3 was
    // added to SP as well as to the maximum.
    unit->pilot->data->sp = 50;
    AddPilotExp(unit->pilot, 500);  // level 2: row 1 once
    EXPECT_EQ(unit->pilot->data->level, 2);
    EXPECT_EQ(unit->pilot->data->maxSp, 53);
    EXPECT_EQ(unit->pilot->data->sp, 53);
    EXPECT_EQ(unit->pilot->data->stats[0], 101);
    EXPECT_EQ(GetUnlockContext().pilot, unit->pilot);
    // The skill-slot rebuild needs the director's units: ValuesWorldDataTest checks it over the demo world. The
    // spirit slots are refreshed: the slot learned at level 2 is learned now.
    EXPECT_EQ(unit->pilot->data->learnedSpiritMask, 1);

    // Experience within the level: no growth, SP left alone.
    unit->pilot->data->sp = 10;
    ResetUnlockContext();
    AddPilotExp(unit->pilot, 10);
    EXPECT_EQ(unit->pilot->data->sp, 10);
    EXPECT_EQ(GetUnlockContext().pilot, nullptr);
}

TEST_F(PilotValuesTest, RefreshFromDefinitionGrowthTrainingAndEffects) {
    SetSimpleGrowth();
    SetBlankParts();
    Part(5).special113 = 3;  // +20 maximum SP
    Coordinator* unit = MakeFresh();
    Place(unit, 0, 1, 1);
    Equip(unit, 0, 5);
    PilotData& data = *unit->pilot->data;
    data.level = 3;
    data.statTraining[0] = 7;
    unit->pilot->definition->baseTerrain[1] = 1;
    unit->pilot->definition->baseTerrain[2] = 4;
    data.terrainTraining[1] = 3;
    data.terrainTraining[2] = 3;
    // Type 10 adds to the first stat, type 11 to the second and type 37 to maximum SP. The 400 is
    // large enough to push the second stat to its limit.
    GiveEffects(unit, {Effect(10, 5), Effect(11, 400), Effect(37, 4)});

    RefreshPilotFromDefinition(unit->pilot, kRefreshAll);
    EXPECT_EQ(data.stats[0], 100 + 2 + 7 + 5);  // base, growth of two levels, training, type 10
    // The sum before clamping is 100 + 2 + 400 = 502, and stats stop at 400.
    EXPECT_EQ(data.stats[1], 400);              // clamped
    // Base 50, two levels at 3 each, 4 from the effect and 20 from the part.
    EXPECT_EQ(data.maxSp, 50 + 6 + 4 + 20);
    // Training steps are subtracted from the base rank, and the step actually used is written
    // back: 1 allows one step, while 4 - 3 leaves 1 and keeps the step at 3.
    EXPECT_EQ(data.terrainRanks[1], 0);  // rank 1 with a step of 3: the step becomes 1
    EXPECT_EQ(data.terrainTraining[1], 1);
    EXPECT_EQ(data.terrainRanks[2], 1);
    EXPECT_EQ(data.terrainTraining[2], 3);

    // A non-combat pilot: SP grows, the stats stay at base plus training.
    unit->pilot->definition->baseStats[0] = 0;
    RefreshPilotFromDefinition(unit->pilot, kRefreshAll);
    EXPECT_EQ(data.stats[0], 0 + 7);
    // The second stat drops from 400 to its base, so stat effects are left out too, while effects
    // and parts still count for maximum SP.
    EXPECT_EQ(data.stats[1], 100);
    EXPECT_EQ(data.maxSp, 50 + 6 + 4 + 20);
}

TEST_F(PilotValuesTest, GrowthPastEitherTableAddsNothingForThatLevel) {
    // Growth type 1 has no row in a one-type index table; type 0 names row 9 of a two-row table at level 2.
    std::vector<uint8_t> index(99, 0);
    // Level 2 points outside the growth rows. The other levels use row 0, which adds 1 maximum SP,
    // so the skipped level is visible in the total.
    index[1] = 9;
    SetGrowth(index, {GrowRow{{1, 1, 1, 1, 1, 1}, 1, 0}, GrowRow{}});
    Coordinator* unit = MakeFresh();
    unit->pilot->data->level = 3;
    RefreshPilotFromDefinition(unit->pilot, kRefreshGrowth);
    EXPECT_EQ(unit->pilot->data->maxSp, 52);  // levels 1 and 3
    unit->pilot->definition->growthType = 1;
    RefreshPilotFromDefinition(unit->pilot, kRefreshGrowth);
    // The result returns to the base 50, which also shows that a refresh starts again from the
    // definition and does not build on the stored 52.
    EXPECT_EQ(unit->pilot->data->maxSp, 50);
}

TEST_F(PilotValuesTest, WillClampsLockAndNotices) {
    Coordinator* unit = MakeFresh();
    Place(unit, 0, 1, 1);
    PilotData& data = *unit->pilot->data;
    // Will normally stays between 50 and 180: 185 is cut to 180 here, and 45 is raised to 50
    // below. The report carries the limited value.
    data.will = 175;
    AddPilotWill(unit->pilot, 10);
    EXPECT_EQ(data.will, 180);
    EXPECT_EQ(GetUnlockContext().pilot, unit->pilot);
    EXPECT_EQ(GetUnlockContext().valueA, 180);  // the new Will reported
    data.will = 55;
    AddPilotWill(unit->pilot, -10);
    EXPECT_EQ(data.will, 50);
    EXPECT_EQ(GetUnlockContext().valueA, 50);

    // Bit 5 locks Will. Both the direct change and the crew event must leave the stored value
    // alone.
    data.lockFlags = 0x20;
    ResetUnlockContext();
    AddPilotWill(unit->pilot, 30);
    ApplyCrewWillEvent(unit, 4, 10);
    EXPECT_EQ(data.will, 50);
    EXPECT_EQ(GetUnlockContext().pilot, nullptr);  // a locked Will reports nothing
    const uint32_t word = 2u << 4;
    EXPECT_EQ(GetEffectiveWill(unit->pilot, &word), 50);  // a locked Will is the stored one
}

TEST_F(PilotValuesTest, MaximumWillFromPartsAndEffects) {
    SetBlankParts();
    Part(3).special115 = 11;
    Part(4).special115 = 7;
    Coordinator* unit = MakeFresh();
    Place(unit, 0, 1, 1);
    EXPECT_EQ(GetPilotMaxWill(unit->pilot), 180);
    Equip(unit, 0, 3);
    // The first part lowers the maximum by 20 and the second raises it by 20, so together they
    // give 180 again.
    EXPECT_EQ(GetPilotMaxWill(unit->pilot), 160);
    Equip(unit, 1, 4);
    EXPECT_EQ(GetPilotMaxWill(unit->pilot), 180);
    GiveEffects(unit, {Effect(38, 200)});
    // 180 + 200 would be 380, but the maximum itself is limited to 300.
    EXPECT_EQ(GetPilotMaxWill(unit->pilot), 300);
}

TEST_F(PilotValuesTest, EffectiveWillAppliesAilmentLevelsOfTheBattleState) {
    Coordinator* unit = MakeFresh();
    unit->pilot->data->will = 120;
    EXPECT_EQ(GetEffectiveWill(unit->pilot, nullptr), 120);
    // Each kind has a two-bit level, so kind 3 sits in bits 4 and 5. Level 2 takes 10 Will off.
    const uint32_t kind3Twice = 2u << 4;
    EXPECT_EQ(GetEffectiveWill(unit->pilot, &kind3Twice), 110);
    // The two levels together take off 35, giving 85 from 120. From 55 the result would be 20, so
    // the lower limit of 50 applies.
    const uint32_t both = (1u << 4) | (3u << 14);
    EXPECT_EQ(GetEffectiveWill(unit->pilot, &both), 85);
    unit->pilot->data->will = 55;
    EXPECT_EQ(GetEffectiveWill(unit->pilot, &both), 50);
}

TEST_F(PilotValuesTest, WillEventsFollowTheTableByWillChangeType) {
    struct Case {
        uint8_t type;
        int32_t event;
        int16_t extra;
        int16_t will;
    };
    // Will starts at 100. The table picks the change by type and event, and the extra amount is
    // added on top: type 1 with event 3 gives 2, plus 5 makes 107.
    const Case cases[] = {{0, 4, 0, 103}, {2, 3, 0, 103}, {3, 7, 0, 99}, {4, 2, 0, 100}, {1, 3, 5, 107}};
    for (const Case& c : cases) {
        Coordinator* unit = MakeFresh();
        unit->pilot->definition->willChangeType = c.type;
        ApplyCrewWillEvent(unit, c.event, c.extra);
        EXPECT_EQ(unit->pilot->data->will, c.will) << "type " << int{c.type} << " event " << c.event;
    }
}

TEST_F(PilotValuesTest, KillChipsAtRankTwo) {
    struct Case {
        uint16_t kills;
        uint16_t added;
        uint8_t rank;
        uint32_t flags;
        int32_t chips;
    };
    // Each multiple of 50 that the count reaches pays 500 chips: going from 99 to 200 passes 100,
    // 150 and 200, which makes 1500. Rank 1 pays nothing, and neither does a call with flag 2.
    const Case cases[] = {{49, 1, 2, 0, 500}, {49, 1, 1, 0, 0}, {99, 101, 2, 0, 1500}, {49, 1, 2, 2, 0}};
    for (const Case& c : cases) {
        GetGameProgress().chips = 0;
        Coordinator* unit = MakeFresh();
        Place(unit, 0, 1, 1);
        unit->pilot->data->killCount = c.kills;
        // The payment goes by the rank stored before the call. By the usual thresholds of 60 and
        // 80, fifty kills would not earn rank 2.
        unit->pilot->data->killRank = c.rank;
        AddKillCount(unit->pilot, c.added, c.flags);
        EXPECT_EQ(GetGameProgress().chips, c.chips) << c.kills << " + " << c.added;
        EXPECT_EQ(unit->pilot->data->killCount, c.kills + c.added);
        // Flag 2 also leaves the rank as stored, although the new count would not support it.
        if (c.flags == 2) {
            EXPECT_EQ(unit->pilot->data->killRank, c.rank);
        }
    }
}

TEST_F(PilotValuesTest, KillRankThresholdsAndNotices) {
    // Pilots of the id family that owns pilot ability 1: reaching kill rank 1 assigns it.
    constexpr int32_t kAbilityOnePilot = static_cast<int32_t>(0xA7700001u);
    constexpr int32_t kAbilityOnePilot2 = static_cast<int32_t>(0xA7700002u);
    Coordinator* unit = MakeFresh(kAbilityOnePilot);
    Place(unit, 0, 1, 1);
    GiveEffects(unit, {});  // ability 1 without effects, so the thresholds stay 60 and 80
    PilotData& data = *unit->pilot->data;
    data.killCount = 59;
    data.pilotAbility = 3;
    // Adding zero kills still recomputes the rank. At 59 it is 0, so the ability left in the data
    // is taken away.
    AddKillCount(unit->pilot, 0, 0);
    EXPECT_EQ(data.killRank, 0);
    EXPECT_EQ(data.pilotAbility, 0);

    // The sixtieth kill reaches the first threshold exactly, so the limit is inclusive.
    AddKillCount(unit->pilot, 1, 1);
    EXPECT_EQ(data.killRank, 1);
    EXPECT_EQ(data.killCount2, 1);
    EXPECT_EQ(data.pilotAbility, 1);
    EXPECT_EQ(GetUnlockContext().valueB, 1);
    AddKillCount(unit->pilot, 20, 0);
    EXPECT_EQ(data.killRank, 2);
    EXPECT_EQ(GetUnlockContext().pilot, unit->pilot);  // the kill count change reported with the new rank
    // The report's second value is the new rank, here 2 because 60 + 20 reaches the second
    // threshold.
    EXPECT_EQ(GetUnlockContext().valueB, 2);

    // Effect type 110 lowers the first threshold (given through the pilot's own ability, which rank 1 keeps).
    Coordinator* other = MakeFresh(kAbilityOnePilot2);
    Place(other, 0, 3, 3);
    GiveEffects(other, {Effect(110, 30)});
    // The effect brings the first threshold down from 60 to 30, so 30 kills are just enough. The
    // second threshold is not moved by it.
    other->pilot->data->killCount = 30;
    RecomputePilotKillRank(other->pilot);
    EXPECT_EQ(other->pilot->data->killRank, 1);
    int32_t thresholds[2];
    GetUnitKillRankThresholds(other, thresholds);
    EXPECT_EQ(thresholds[0], 30);
    EXPECT_EQ(thresholds[1], 80);
}

TEST_F(PilotValuesTest, KillRankChangeRefreshesTheStatsOfAUnitOnTheMap) {
    // The pilot's own ability (number 1, +5 to stat 1) counts only from kill rank 1 on; the context cached while the
    // unit had rank 0 must not outlive the rank change.
    constexpr int32_t kAbilityOnePilot = static_cast<int32_t>(0xA7700001u);
    Coordinator* unit = MakeFresh(kAbilityOnePilot);
    Place(unit, 0, 1, 1);
    GiveEffects(unit, {Effect(10, 5)});
    PilotData& data = *unit->pilot->data;
    // The ability is removed again so that it can only come back through the rank change. The
    // refresh below then fills the caches for rank 0.
    data.pilotAbility = 0;
    data.killCount = 59;
    RefreshPilotFromDefinition(unit->pilot, kRefreshAll);
    ASSERT_EQ(data.stats[0], 100);

    AddKillCount(unit->pilot, 1, 0);
    EXPECT_EQ(data.killRank, 1);
    EXPECT_EQ(data.pilotAbility, 1);
    // The test does not refresh by itself: AddKillCount has to drop the old context and recompute
    // the stats after assigning the ability.
    EXPECT_EQ(data.stats[0], 105);

    // Writing the count directly changes nothing else, so the rank must be recomputed explicitly.
    // This covers the way down, where the ability and its +5 have to go.
    data.killCount = 10;
    RecomputeUnitKillRank(unit);
    EXPECT_EQ(data.killRank, 0);
    EXPECT_EQ(data.pilotAbility, 0);
    EXPECT_EQ(data.stats[0], 100);
}

TEST_F(PilotValuesTest, LowerCrewWillOnProtectedAndUnprotectedMembers) {
    SetBlankParts();
    Part(6).special107 = 6;  // protects every member
    Coordinator* unit = MakeFresh(kPilotA);
    Coordinator* sub = MakeFresh(kPilotB);
    MakeCrew(unit, {sub});
    unit->pilot->data->will = 105;
    sub->pilot->data->will = 55;
    LowerCrewWill(unit);
    // Without protection each member loses 10, but not below 50.
    EXPECT_EQ(unit->pilot->data->will, 95);
    EXPECT_EQ(sub->pilot->data->will, 50);

    Equip(unit, 0, 6);
    unit->pilot->data->will = 105;
    sub->pilot->data->will = 100;
    // With the part on the main unit, nobody falls below 100. Lowering is possible while at least
    // one member is above that, here the main pilot at 105.
    EXPECT_TRUE(CanLowerCrewWill(unit));
    LowerCrewWill(unit);
    EXPECT_EQ(unit->pilot->data->will, 100);
    EXPECT_EQ(sub->pilot->data->will, 100);
    EXPECT_FALSE(CanLowerCrewWill(unit));
}

TEST_F(PilotValuesTest, FullResetSetsSpFromKillRank) {
    // With no kills, half of 45 is 22.5 and becomes 23. With 80 kills, three quarters is 33.75 and
    // becomes 34. Only the count is set, so the reset must work out the rank itself.
    for (const auto& [kills, sp] : {std::pair{0, 23}, std::pair{80, 34}}) {
        Coordinator* unit = MakeFresh();
        unit->pilot->definition->baseMaxSp = 45;
        unit->pilot->data->killCount = static_cast<uint16_t>(kills);
        FullResetCrew(unit);
        EXPECT_EQ(unit->pilot->data->maxSp, 45);
        EXPECT_EQ(unit->pilot->data->sp, sp) << kills << " kills";
        EXPECT_EQ(unit->robot->data->hp, unit->robot->data->maxHp);
    }
}

TEST_F(PilotValuesTest, SortieAndPhaseStartGiveTheCrewSpAndWill) {
    SetBlankParts();
    Part(1).special115 = 3;  // own SP +10
    Part(2).special115 = 1;  // own Will +3
    Part(2).summed112 = 2;   // everyone's Will +2
    Part(3).special115 = 12;  // spirit effect 7
    Coordinator* unit = MakeFresh(kPilotA);
    Coordinator* sub = MakeFresh(kPilotB);
    MakeCrew(unit, {sub});
    rask::mt::TagDun* tag = Place(unit, 0, 1, 1);
    Equip(unit, 0, 1);
    Equip(unit, 1, 2);
    Equip(unit, 2, 3);
    unit->pilot->data->sp = 10;
    sub->pilot->data->sp = 10;

    // Will rises by 3 + 2 for the main pilot but only by the shared 2 for the other member. The SP
    // part helps its own pilot alone.
    OnSortie(unit, tag);
    EXPECT_EQ(unit->pilot->data->sp, 20);
    EXPECT_EQ(sub->pilot->data->sp, 10);
    EXPECT_EQ(unit->pilot->data->will, 105);
    EXPECT_EQ(sub->pilot->data->will, 102);
    EXPECT_EQ(unit->pilot->data->activeSpiritFlags, 1u << 6);

    GetTacState().obtained[1] = 1;  // +3 SP
    GetTacState().obtained[3] = 1;  // +2 Will
    unit->pilot->data->killCount3 = 4;
    StartPhaseRegeneration(unit, tag);
    // Every member gets 8 SP, which is 5 plus the obtained 3, and the main pilot gets 10 more from
    // the part.
    EXPECT_EQ(unit->pilot->data->sp, 20 + 8 + 10);
    EXPECT_EQ(sub->pilot->data->sp, 18);
    // The obtained bonus gives 2 to everyone and the part gives its own pilot 3. The part's shared
    // 2 belongs to the sortie and is not repeated.
    EXPECT_EQ(unit->pilot->data->will, 105 + 2 + 3);
    EXPECT_EQ(sub->pilot->data->will, 104);
    EXPECT_EQ(unit->pilot->data->killCount3, 0);

    const ruletest::SpiritRowsScope spiritRows;
    unit->robot->data->startupCommand = 0x80;
    RunSortieCommands(unit, tag);
    // Kinds 3, 10 and 22 are new compared with the flags left by OnSortie.
    EXPECT_EQ(unit->pilot->data->activeSpiritFlags,
              SpiritFlagMask(7) | SpiritFlagMask(3) | SpiritFlagMask(10) | SpiritFlagMask(22));
}

TEST_F(PilotValuesTest, PhaseStartAilmentDecayStepsLevelsAndLockTimers) {
    Coordinator* unit = MakeFresh();
    PilotData& data = *unit->pilot->data;
    data.ailments[0] = 0b00000010;  // kind 1 at level 2
    // Timer 1 holds 2, timer 3 holds 1, and bit 5 is the Will lock, which the decay must not
    // touch.
    data.lockFlags = (2u << 12) | (1u << 16) | 0x20;
    // With a last argument of 1 the ailment level stays, and with 2 it goes down by one. After
    // both calls each running timer has dropped by one only.
    StartPhaseAilmentDecay(unit, nullptr, 1);
    EXPECT_EQ(data.ailments[0], 0b00000010);
    StartPhaseAilmentDecay(unit, nullptr, 2);
    EXPECT_EQ(data.ailments[0], 0b00000001);
    EXPECT_EQ(data.lockFlags, (1u << 12) | 0x20);
}

TEST_F(PilotValuesTest, SupportCountsAreUsedDownToZero) {
    Coordinator* unit = MakeFresh();
    unit->pilot->data->supportAttackCount = 1;
    UseSupportAttack(unit->pilot);
    EXPECT_EQ(GetUnlockContext().pilot, unit->pilot);
    ResetUnlockContext();
    UseSupportAttack(unit->pilot);
    EXPECT_EQ(unit->pilot->data->supportAttackCount, 0);
    EXPECT_EQ(GetUnlockContext().pilot, nullptr);  // nothing left to use: not reported
}

}  // namespace

namespace {

class SideWillEventTest : public ruletest::ValuesWorld {};

TEST_F(SideWillEventTest, SideEventsReachTheOtherSquadsOfTheSide) {
    vela::mt::Coordinator* destroyer = Make(kPilotA, 0x00300000);
    vela::mt::Coordinator* ally = Make(kPilotB, 0x00310000);
    vela::mt::Coordinator* enemy = Make(kPilotC, 0x00320000);
    rask::mt::TagDun* destroyerTag = Place(destroyer, 0, 1, 1);
    Place(ally, 0, 2, 2);
    Place(enemy, 1, 5, 5);
    // Event 6 goes to the other squads on the same side: the ally gains 1, while the destroyer
    // itself and the unit on side 1 stay at 100.
    ApplyWillEventToSide(destroyer, destroyerTag, 6);
    EXPECT_EQ(destroyer->pilot->data->will, 100);
    EXPECT_EQ(ally->pilot->data->will, 101);
    EXPECT_EQ(enemy->pilot->data->will, 100);
    ApplyDestroyerWillEvent(destroyerTag, true);  // event 5
    ApplyDestroyerWillEvent(destroyerTag, false);  // event 4
    // These two events act on the destroyer itself and add 4 in total.
    EXPECT_EQ(destroyer->pilot->data->will, 104);
    EXPECT_EQ(GetMainUnitOfCrew(destroyer), destroyer);
    EXPECT_EQ(GetMainUnitOfCrew(nullptr), nullptr);
}

}  // namespace
