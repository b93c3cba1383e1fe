// The reward arithmetic: level-gap factors, kill money and chips with the parts' reward kinds, experience, the caps,
// the support commands' amounts and the squad battle counter.
#include <gtest/gtest.h>

#include "battle/rewards/battle_result_summary.h"
#include "battle/rewards/battle_reward_rules.h"
#include "rules/robots/part_bonus.h"
#include "rules/values/values_fixture.h"

namespace {

class RewardRulesTest : public ruletest::ValuesWorld {
protected:
    void SetUp() override {
        ValuesWorld::SetUp();
        SetBlankParts();
        unit = Make();
    }
    // The part totals of the unit carrying one part of each listed reward kind (extra kind 13 for 13).
    PartBonusTotals Carrying(std::initializer_list<uint8_t> kinds) {
        int slot = 0;
        for (const uint8_t kind : kinds) {
            const uint8_t part = static_cast<uint8_t>(10 + slot);
            if (kind == 13) {
                Part(part).special115 = kind;
            } else {
                Part(part).special114 = kind;
            }
            Equip(unit, slot++, part);
        }
        PartBonusTotals totals{};
        SumPartBonuses(unit, totals);
        return totals;
    }
    vela::mt::Coordinator* unit = nullptr;
};

TEST_F(RewardRulesTest, TheLevelGapFactorFollowsItsTableAndClampsTheGap) {
    const std::pair<int32_t, int32_t> cases[] = {{-30, 2}, {-7, 2}, {-6, 5}, {-4, 20}, {-1, 60}, {0, 80},
                                                 {1, 100}, {2, 130}, {5, 220}, {9, 340}, {10, 370}, {40, 370}};
    for (const auto& [gap, factor] : cases) EXPECT_EQ(LevelGapFactor(gap), factor) << "gap " << gap;
    // From two pilots: the other's level minus one's own.
    vela::mt::Coordinator* other = Make();
    unit->pilot->data->level = 10;
    other->pilot->data->level = 13;
    EXPECT_EQ(GetLevelGapFactor(*unit->pilot, *other->pilot), 160);
    EXPECT_EQ(GetLevelGapFactor(*other->pilot, *unit->pilot), 30);
}

TEST_F(RewardRulesTest, KillMoneyNeverExceedsTwiceThePartAdjustedBaseValue) {
    const KillBonuses none;
    const KillBonuses all{.spiritDoubleMoney = true, .killRank = true, .moneyRate = 15'000};
    const KillBonuses rank{.killRank = true};
    struct Case {
        std::initializer_list<uint8_t> kinds;
        KillBonuses bonuses;
        int32_t money;
    };
    const Case cases[] = {
        {{}, none, 1000},
        {{}, rank, 1100},          // x 110 / 100
        {{}, all, 2000},           // 1000 x 2 x 1.1 x 1.5 = 3300, at most 2 x 1000
        {{6}, none, 1250},         // + a / 4
        {{6}, all, 2500},          // base 1250: at most 2500
        {{2}, none, 2000},         // doubled base
        {{2, 6}, none, 2000},      // the doubling wins over kind 6
        {{5}, all, 4000},          // base 2000: 4000 x 1.1 x 1.5, at most 4000
        {{}, {.moneyRate = 5000}, 500},
    };
    for (const Case& c : cases) {
        SetBlankParts();
        EXPECT_EQ(KillMoney(1000, Carrying(c.kinds), c.bonuses), c.money);
    }
}

TEST_F(RewardRulesTest, KillChipsTakeTheStrongestRewardKindThenTheRate) {
    struct Case {
        std::initializer_list<uint8_t> kinds;
        int32_t chips;
    };
    const Case cases[] = {{{}, 100}, {{9}, 200}, {{2}, 200}, {{8}, 150}, {{6}, 125},
                          {{7}, 120}, {{7, 8}, 150}, {{6, 8}, 150}, {{6, 7}, 125}, {{6, 9}, 200}};
    for (const Case& c : cases) {
        SetBlankParts();
        EXPECT_EQ(KillChips(100, Carrying(c.kinds), {}), c.chips);
    }
    SetBlankParts();
    const PartBonusTotals plain = Carrying({});
    EXPECT_EQ(KillChips(100, plain, {.chipRate = 5000}), 50);
    EXPECT_EQ(KillChips(0, plain, {}), 0);
    EXPECT_EQ(KillChips(-40, plain, {}), 0);
}

TEST_F(RewardRulesTest, TargetExperienceUsesTheMapWeaponDivisorsAndFloors) {
    struct Case {
        int32_t values;
        int32_t factor;
        bool destroyed;
        bool mapWeapon;
        int32_t experience;
    };
    const Case cases[] = {
        {300, 100, true, false, 300}, {300, 100, false, false, 30},   // ordinary: v and v / 10
        {300, 100, true, true, 100},  {300, 100, false, true, 10},    // map weapon: v / 3 and v / 30
        {15, 80, true, false, 12},    {15, 80, true, true, 10},       // v = 12: at least 10 when destroyed
        {15, 80, false, false, 1},    {15, 80, false, true, 1},       // and at least 1 when damaged
        {100, 2, true, false, 10},    {100, 2, false, false, 1},      // seven levels above the target
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TargetExperience(c.values, c.factor, c.destroyed, c.mapWeapon), c.experience)
            << c.values << " x " << c.factor << (c.destroyed ? " destroyed" : " damaged")
            << (c.mapWeapon ? " by a map weapon" : "");
    }
}

TEST_F(RewardRulesTest, CrewExperienceDoublesAndRaisesThenCapsAt99999) {
    EXPECT_EQ(CrewExperience(100, Carrying({}), {}), 100);
    EXPECT_EQ(CrewExperience(100, Carrying({}), {.rate = 15'000}), 150);
    SetBlankParts();
    EXPECT_EQ(CrewExperience(100, Carrying({6}), {.spiritDouble = true}), 250);  // 200 + 200 / 4
    SetBlankParts();
    EXPECT_EQ(CrewExperience(100, Carrying({3, 6}), {.spiritDouble = true}), 400);  // kind 3 wins over kind 6
    EXPECT_EQ(CrewExperience(80'000, Carrying({3, 6}), {.spiritDouble = true}), 99'999);
}

TEST_F(RewardRulesTest, ChipsAndExtraMoneyStopAtTheirCaps) {
    EXPECT_EQ(AddCapped(99'999'990, 100, kMaxBattleChips), 99'999'999);
    EXPECT_EQ(AddCapped(5, 0, kMaxBattleChips), 5);
    BattleResultSummary summary;
    ClearResultSummary(summary);
    AddExtraMoney(summary, 2'000'000'000);  // a carried sum above the cap counts as the cap
    EXPECT_EQ(summary.extraMoney, 999'999'999);
    AddExtraMoney(summary, 1);
    EXPECT_EQ(summary.extraMoney, 999'999'999);
    AddExtraMoney(summary, -5);
    EXPECT_EQ(summary.extraMoney, 999'999'999);
}

TEST_F(RewardRulesTest, SeventyDropsInOneBattleCountAllAndKeepSixtyFour) {
    BattleResultSummary summary;
    ClearResultSummary(summary);
    EXPECT_EQ(summary.skillPrograms[0], -1);
    for (int32_t i = 0; i < 70; ++i) {
        ListDroppedPart(summary, 1 + i % 86);
        ListDroppedSkillProgram(summary, static_cast<int16_t>(i % 39));
    }
    EXPECT_EQ(summary.partCount, 70);
    EXPECT_EQ(ListedPartCount(summary), 64);
    EXPECT_EQ(summary.parts[63], 64);
    EXPECT_EQ(summary.skillProgramCount, 64);
    EXPECT_EQ(summary.skillPrograms[63], 63 % 39);
    EXPECT_EQ(summary.extraMoney, 0);  // nothing beyond the lists was written
}

TEST_F(RewardRulesTest, SupportCommandAmountsAndExperience) {
    // Repair: 1500 + 40 x level, raised only by a rate above 100 percent, at most what is missing.
    EXPECT_EQ(RepairAmount(1, 100, 5000, 0), 1540);
    EXPECT_EQ(RepairAmount(1, 80, 5000, 0), 1540);
    EXPECT_EQ(RepairAmount(1, 150, 5000, 0), 2310);
    EXPECT_EQ(RepairAmount(10, 100, 5000, 4000), 1000);
    EXPECT_EQ(RepairAmount(10, 100, 5000, 5000), 0);
    // Repair experience: HP x factor / 1000, at least 1, at most 99,999.
    EXPECT_EQ(RepairExperience(1540, LevelGapFactor(0)), 123);
    EXPECT_EQ(RepairExperience(5, LevelGapFactor(-7)), 1);
    EXPECT_EQ(RepairExperience(2'000'000'000, LevelGapFactor(10)), 99'999);
    // Supply experience: twice the factor of the levels alone (supporter 5, target 7).
    EXPECT_EQ(SupplyExperience(LevelGapFactor(7 - 5)), 260);
}

TEST_F(RewardRulesTest, TheBattleCounterGainsKillsAndLevels) {
    const PartBonusTotals plain = Carrying({});
    EXPECT_EQ(SquadBattleCounterGain({.kills = 5, .levelBefore = 3, .levelAfter = 4}, plain), 6);
    EXPECT_EQ(SquadBattleCounterGain({.kills = 5, .levelBefore = 3, .levelAfter = 4, .mapWeapon = true}, plain), 3);
    EXPECT_EQ(SquadBattleCounterGain({.kills = 5, .levelBefore = 3, .levelAfter = 5, .withoutKills = true}, plain), 2);
    EXPECT_EQ(SquadBattleCounterGain({.kills = 0, .levelBefore = 3, .levelAfter = 3}, plain), 0);
    SetBlankParts();
    const PartBonusTotals doubling = Carrying({13});
    EXPECT_EQ(SquadBattleCounterGain({.kills = 5, .levelBefore = 3, .levelAfter = 4, .mapWeapon = true}, doubling), 6);
}

}  // namespace
