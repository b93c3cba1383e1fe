// Settling a battle's rewards: the side that earns, the defeated-target list and the experience it gives, kill money,
// drops and chips with the parts' reward kinds, withheld growth, the support attacker's record and the pay-out.
#include <gtest/gtest.h>

#include "battle/rewards/reward_world.h"
#include "data/records/group_record.h"
#include "data/squads/tag_dun.h"
#include "rules/parts/parts_stock.h"
#include "rules/spirits/spirit_kinds.h"
#include "app/progress/skill_programs.h"

namespace {

using rewardtest::kEnemyBaseValue;
using vela::mt::Coordinator;

// The tests build units and enemies, describe the battle as a series of exchanges, and pass the
// collected input to SettleRewards. That call fills the summary and the global target list and
// also applies the growth and the pay-out, so the tests check both the summary and the pilots and
// stocks behind it. Exchanges accumulate, which is why loops clear them before each case.
class RewardSettlementTest : public rewardtest::RewardWorld {};

TEST_F(RewardSettlementTest, AWonBattleSettlesKillMoneyDropsChipsExperienceAndPaysThemOut) {
    Coordinator* player = Unit(rewardtest::kPlayerRobot, rewardtest::kPlayerPilot, 10, 0);
    Coordinator* enemy = Enemy(10);
    // A starting value other than zero shows that the settlement reads the counter.
    SquadOf(player)->State().tensionGauge = 3;
    RobotDrops drops;
    drops.parts[0] = rewardtest::kDropPartA;
    // Slot 1 stays empty on purpose: the summary's list closes the gap, so this part is expected
    // at index 1.
    drops.parts[2] = rewardtest::kDropPartB;
    drops.money = 5000;
    drops.skillPrograms[0] = 3;
    Drops(enemy, drops);
    // The last argument goes with the squad defeat expected below; the support attacker's test
    // passes it for the same result.
    Exchange(player, {Destroyed(enemy)}, 0, true);

    // The result is 1 for this kill. A battle that only damages its target also fills the summary
    // but returns 0.
    EXPECT_EQ(SettleRewards(summary, Input(player, enemy)), 1);
    EXPECT_EQ(summary.valid, 1);
    EXPECT_EQ(summary.showResults, 1);
    EXPECT_EQ(summary.first.unit, player);
    EXPECT_EQ(summary.moneyFromKills, 1000);
    EXPECT_EQ(summary.chips, 40);
    ASSERT_EQ(summary.partCount, 2);
    EXPECT_EQ(summary.parts[0], rewardtest::kDropPartA);
    EXPECT_EQ(summary.parts[1], rewardtest::kDropPartB);
    EXPECT_EQ(summary.extraMoney, 5000);
    ASSERT_EQ(summary.skillProgramCount, 1);
    EXPECT_EQ(summary.skillPrograms[0], 3);
    EXPECT_EQ(summary.first.killsGained[0], 1);
    EXPECT_EQ(summary.first.squadDefeatsGained[0], 1);
    // (100 + 50) x 80 / 100 at the same level.
    EXPECT_EQ(summary.first.experienceGained[0], 120);
    EXPECT_EQ(summary.battleCounterBefore, 3);
    // The settlement only notes the counter and leaves it at 3. Raising it for kills and levels is
    // the work of RaiseBattleCountersAfterCommand, called separately.
    EXPECT_EQ(summary.battleCounterAfter, 3);
    ASSERT_EQ(GetDefeatedTargetList().count, 1);
    EXPECT_EQ(GetDefeatedTargetList().entries[0].destroyed, 1);
    EXPECT_EQ(GetDefeatedTargetList().entries[0].mainPilot, enemy->pilot);

    // The growth reached the pilot, the counters and the pay-out the player's stocks.
    EXPECT_EQ(player->pilot->data->experience, 4620);
    // The kill recorded as gained in the summary has been added to the pilot's own count, which
    // started at 0.
    EXPECT_EQ(player->pilot->data->killCount, 1);
    EXPECT_EQ(player->pilot->data->battleRewardCount, 1);
    EXPECT_EQ(GetOperationCounter(), 1);
    EXPECT_EQ(GetEventCounter(), 1);
    // The pay-out joins the two sums the summary keeps apart: 1000 for the kill and 5000 carried
    // by the enemy.
    EXPECT_EQ(GetMoney(), 6000);
    EXPECT_EQ(GetChips(), 40);
    EXPECT_EQ(GetPartStockCount(rewardtest::kDropPartA), 1);
    EXPECT_EQ(GetPartStockCount(rewardtest::kDropPartB), 1);
    EXPECT_EQ(GetSkillProgramPending(3), 1);
    // The enemy's group record is marked once its drops are settled. The mark stays clear in the
    // next test, where nothing is settled.
    EXPECT_NE(enemy->GetGroupRecord()->flagsWord & kGroupFlagDropMarker, 0u);
}

TEST_F(RewardSettlementTest, NothingIsSettledForScriptedWithheldOrNonPlayerBattles) {
    struct Case {
        const char* name;
        BattleRewardConditions conditions;
        // Puts the player's squad under computer control, which alone keeps it from earning
        // although its side is still 0.
        bool playerUnderAi;
    };
    const Case cases[] = {
        {"scripted", {.scripted = true}, false},
        {"stage rule 5", {.rewardsWithheld = true}, false},
        {"a side-0 squad under computer control", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Coordinator* player = Unit(rewardtest::kPlayerRobot, rewardtest::kPlayerPilot, 10, 0);
        Coordinator* enemy = Enemy();
        if (c.playerUnderAi) SquadOf(player)->State().aiBits |= 1;
        RobotDrops drops;
        // The enemy carries money, so the untouched stock below shows that drops are withheld as
        // well as kill money.
        drops.money = 700;
        Drops(enemy, drops);
        // Without this, the exchanges of the previous case would be settled along with the new
        // one.
        exchanges_.clear();
        Exchange(player, {Destroyed(enemy)});
        ClearResultSummary(summary);
        EXPECT_EQ(SettleRewards(summary, Input(player, enemy, c.conditions)), 0);
        EXPECT_EQ(summary.valid, 0);
        EXPECT_EQ(summary.moneyFromKills, 0);
        EXPECT_EQ(summary.first.unit, nullptr);
        // The battle itself did destroy the enemy, yet neither the pilot's count, the drop mark
        // nor the money stock may change.
        EXPECT_EQ(player->pilot->data->killCount, 0);
        EXPECT_EQ(enemy->GetGroupRecord()->flagsWord & kGroupFlagDropMarker, 0u);
        EXPECT_EQ(GetMoney(), 0);
    }
}

TEST_F(RewardSettlementTest, ADefendingPlayerSquadEarnsFromItsCounterAndAnEnemyMapWeaponEarnsNothing) {
    Coordinator* enemy = Enemy(10);
    Coordinator* player = Unit(rewardtest::kPlayerRobot, rewardtest::kPlayerPilot, 10, 0);
    Exchange(enemy, {Hit(player)});
    // The player answers in role 3, the one these tests use for the defender's exchange.
    Exchange(player, {Hit(enemy)}, 3);
    EXPECT_EQ(SettleRewards(summary, Input(enemy, player)), 0);
    // The enemy led the battle, but the first record goes to the player's squad: the side that
    // earns is chosen by who the squads are, not by who attacked.
    EXPECT_EQ(summary.first.unit, player);
    EXPECT_EQ(summary.first.experienceGained[0], 12);  // a damaged target: 120 / 10
    EXPECT_EQ(summary.showResults, 1);
    // A level 10 pilot starts at 4500 experience, and the 12 gained make 4512.
    EXPECT_EQ(player->pilot->data->experience, 4512);

    ClearResultSummary(summary);
    // The exchanges are the same as before and only the map weapon condition differs. The
    // unchanged 4512 below shows that the counter is not paid a second time.
    EXPECT_EQ(SettleRewards(summary, Input(enemy, player, {.mapWeapon = true})), 0);
    EXPECT_EQ(summary.valid, 0);
    EXPECT_EQ(player->pilot->data->experience, 4512);
}

TEST_F(RewardSettlementTest, EachTargetIsListedOnceAndGivesExperienceByTheBattleKindAndTheLevelGap) {
    struct Case {
        bool mapWeapon;
        bool destroyed;
        int32_t playerLevel;
        int32_t experience;
    };
    // At level 10 the gap is 0 and the factor 80, giving 120 before the divisors. At level 20 the
    // enemy is ten levels below, the factor is 2 and 150 shrinks to 3, so the minimums decide: 10
    // for a destroyed target and 1 for a damaged one.
    const Case cases[] = {
        {false, true, 10, 120},  // (100 + 50) x 80 / 100
        {false, false, 10, 12},  // / 10
        {true, true, 10, 40},    // / 3
        {true, false, 10, 4},    // / 30
        {false, true, 20, 10},   // 150 x 2 / 100 = 3, at least 10
        {false, false, 20, 1},   // at least 1
        {true, true, 20, 10},
        {true, false, 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "map weapon " << c.mapWeapon << ", destroyed " << c.destroyed
                                        << ", level " << c.playerLevel);
        nextEnemy_ = 0;
        Coordinator* player = Unit(rewardtest::kPlayerRobot, rewardtest::kPlayerPilot, c.playerLevel, 0);
        Coordinator* target = Enemy(10);
        Coordinator* barrier = Enemy(10);
        Coordinator* missed = Enemy(10);
        exchanges_.clear();
        // Hit, then (maybe) destroyed later: one entry. A barrier-nullified hit and a miss are not listed.
        Exchange(player, {Hit(target), Hit(barrier, 0x14), Hit(missed, 0x2)});
        // The second exchange meets the same target again. It must update the entry already
        // listed, turning it to destroyed where the case says so, and not add another.
        Exchange(player, {c.destroyed ? Destroyed(target) : Hit(target)});
        // The target also hits the player. The single entry expected below shows that the player's
        // own unit is not listed as a target.
        Exchange(target, {Hit(player)}, 3);
        ClearResultSummary(summary);
        SettleRewards(summary, Input(player, target, {.mapWeapon = c.mapWeapon}));
        // This stops the test on a wrong count, because the checks that follow read entry 0.
        ASSERT_EQ(GetDefeatedTargetList().count, 1);
        EXPECT_EQ(GetDefeatedTargetList().entries[0].robot, target->robot);
        EXPECT_EQ(GetDefeatedTargetList().entries[0].destroyed, c.destroyed ? 1 : 0);
        EXPECT_EQ(summary.first.experienceGained[0], c.experience);
    }
}

TEST_F(RewardSettlementTest, ADestroyedPlayerUnitGetsNoExperienceNorKillsUnlessALinkedUnitTookItsPlace) {
    // The second outcome adds the link mark to the destruction. Combining the two with | yields an
    // int, and a braced list in a range-based for needs one type, hence the conversion back to
    // uint16_t.
    for (const uint16_t outcome : {kRewardTargetDestroyed, uint16_t{kRewardTargetDestroyed | kRewardTargetReplacedByLink}}) {
        SCOPED_TRACE(outcome);
        Coordinator* player = Unit(rewardtest::kPlayerRobot, rewardtest::kPlayerPilot, 10, 0);
        Coordinator* enemy = Enemy(10);
        Coordinator* other = Enemy(10);
        exchanges_.clear();
        // The player destroys one enemy before another destroys the player, so there is a kill and
        // experience to withhold.
        Exchange(player, {Destroyed(other)});
        Exchange(enemy, {Destroyed(player, outcome)}, 3);
        ClearResultSummary(summary);
        const bool replaced = outcome != kRewardTargetDestroyed;
        EXPECT_EQ(SettleRewards(summary, Input(player, enemy)), replaced ? 1 : 0);
        // A destroyed unit has its growth withheld, unless a linked unit took its place; then the
        // record counts as that of a survivor.
        EXPECT_EQ(summary.first.withheld, replaced ? 0 : 1);
        EXPECT_EQ(summary.first.experienceGained[0], replaced ? 120 : 0);
        EXPECT_EQ(summary.first.killsGained[0], replaced ? 1 : 0);
        // With the replacement the 120 is added to the starting 4500; without it the pilot keeps
        // 4500.
        EXPECT_EQ(player->pilot->data->experience, replaced ? 4620 : 4500);
        EXPECT_EQ(player->pilot->data->killCount, replaced ? 1 : 0);
        // The money of the kill is paid whatever became of the unit.
        EXPECT_EQ(summary.moneyFromKills, kEnemyBaseValue);
        // The results stay marked for showing even with the growth withheld. BuildRewardList
        // checks the first record's withheld mark itself and then leaves the reward record empty.
        EXPECT_EQ(summary.showResults, 1);
    }
}

TEST_F(RewardSettlementTest, ASupportAttackerFromAnotherSquadKeepsItsKillsAndDefeatsButNoExperience) {
    Coordinator* player = Unit(rewardtest::kPlayerRobot, rewardtest::kPlayerPilot, 10, 0);
    Coordinator* ally = Unit(rewardtest::kAllyRobot, rewardtest::kAllyPilot, 10, 0);
    Coordinator* enemy = Enemy(10);
    // The player only damages the enemy, which alone would give 12 experience; the ally's exchange
    // then destroys it.
    Exchange(player, {Hit(enemy)});
    Exchange(ally, {Destroyed(enemy)}, kRewardSupportAttackerRole, true);
    BattleRewardInput input = Input(player, enemy);
    // Naming the supporter's squad in the input is what gives the ally a record of its own, the
    // second one.
    input.supportAttackerSquad = SquadOf(ally);

    // The result is 1 although the first crew has no kill, since the ally's kill counts too.
    EXPECT_EQ(SettleRewards(summary, input), 1);
    EXPECT_EQ(summary.secondRecordPresent, 1);
    EXPECT_EQ(summary.second.unit, ally);
    EXPECT_EQ(summary.second.killsGained[0], 1);
    EXPECT_EQ(summary.second.squadDefeatsGained[0], 1);
    EXPECT_EQ(summary.second.experienceGained[0], 0);
    EXPECT_EQ(summary.first.killsGained[0], 0);
    EXPECT_EQ(summary.first.squadDefeatsGained[0], 0);
    EXPECT_EQ(summary.first.experienceGained[0], 120);  // the ally's kill counts for the first crew's experience
    // Both records are applied to their pilots: the ally gains the kill without experience, the
    // player the experience without a kill.
    EXPECT_EQ(ally->pilot->data->killCount, 1);
    EXPECT_EQ(ally->pilot->data->experience, 4500);
    EXPECT_EQ(player->pilot->data->killCount, 0);
    EXPECT_EQ(player->pilot->data->experience, 4620);
}

TEST_F(RewardSettlementTest, ThePayOutStocksOnlyTheSixtyFourListedParts) {
    Coordinator* player = Unit(rewardtest::kPlayerRobot, rewardtest::kPlayerPilot, 10, 0);
    std::vector<RewardTarget> targets;
    for (int32_t i = 0; i < 18; ++i) {
        Coordinator* enemy = Enemy();
        RobotDrops drops;
        // Each enemy fills its four part slots with one kind. Sixteen enemies give 64 of part A,
        // exactly the length of the list, and the last two give 8 of part B, which fall beyond it.
        const uint8_t kind = i < 16 ? rewardtest::kDropPartA : rewardtest::kDropPartB;
        for (uint8_t& part : drops.parts) part = kind;
        Drops(enemy, drops);
        targets.push_back(Destroyed(enemy));
    }
    Exchange(player, targets);
    SettleRewards(summary, Input(player, targets[0].unit, {.mapWeapon = true}));
    // The count includes the drops that were not listed, 18 x 4 = 72, so it must not be used as
    // the length of the list.
    EXPECT_EQ(summary.partCount, 72);
    EXPECT_EQ(GetPartStockCount(rewardtest::kDropPartA), 64);
    EXPECT_EQ(GetPartStockCount(rewardtest::kDropPartB), 0);
    // The limit on listed parts does not touch the money: all eighteen kills are paid.
    EXPECT_EQ(summary.moneyFromKills, 18 * kEnemyBaseValue);
}

TEST_F(RewardSettlementTest, TheFirstRecordsPartsSpiritsAndKillRankRaiseWhatATargetGives) {
    struct Case {
        const char* name;
        uint8_t part;
        uint32_t spirits;
        uint16_t kills;
        int32_t money;
        int32_t chips;
        int32_t experience;
    };
    // The two spirits are tested together, one doubling the money and the other the experience.
    // Neither raises the chips, which stay at 40.
    const uint32_t doubling = SpiritFlagMask(27) | SpiritFlagMask(29);
    // The base is 1000 money, 40 chips and 120 experience. Kind 6 adds a quarter to all three:
    // 1250, 50 and 150. Kind 7 raises only the chips, 40 x 120 / 100 = 48. Kind 2 with the spirits
    // first doubles the base to 2000, then the money to 4000, which is still within twice that
    // base.
    const Case cases[] = {
        {"none", 0, 0, 0, 1000, 40, 120},
        {"reward kind 2", rewardtest::kRewardKindPart[2], 0, 0, 2000, 80, 120},
        {"reward kind 3", rewardtest::kRewardKindPart[3], 0, 0, 1000, 40, 240},
        {"reward kind 5", rewardtest::kRewardKindPart[5], 0, 0, 2000, 40, 120},
        {"reward kind 6", rewardtest::kRewardKindPart[6], 0, 0, 1250, 50, 150},
        {"reward kind 7", rewardtest::kRewardKindPart[7], 0, 0, 1000, 48, 120},
        {"reward kind 8", rewardtest::kRewardKindPart[8], 0, 0, 1000, 60, 120},
        {"reward kind 9", rewardtest::kRewardKindPart[9], 0, 0, 1000, 80, 120},
        // The spirits double money and experience; the money stays within twice the base.
        {"spirits 27 and 29", 0, doubling, 0, 2000, 40, 240},
        {"spirits and reward kind 2", rewardtest::kRewardKindPart[2], doubling, 0, 4000, 80, 240},
        {"kill rank", 0, 0, 60, 1100, 40, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextEnemy_ = 0;
        Coordinator* player = Unit(rewardtest::kPlayerRobot, rewardtest::kPlayerPilot, 10, 0);
        Coordinator* enemy = Enemy(10);
        // Part 0 stands for no part, so the rows without a reward kind run through the same call
        // with no effect.
        Equip(player, 0, c.part);
        player->pilot->data->activeSpiritFlags = c.spirits;
        player->pilot->data->killCount = c.kills;
        // The rank is set along with the count, as 60 kills would have given it. The rank of 1
        // raises the kill money by a tenth, 1000 to 1100.
        player->pilot->data->killRank = c.kills >= 60 ? 1 : 0;
        exchanges_.clear();
        Exchange(player, {Destroyed(enemy)});
        ClearResultSummary(summary);
        SettleRewards(summary, Input(player, enemy));
        EXPECT_EQ(summary.moneyFromKills, c.money);
        EXPECT_EQ(summary.chips, c.chips);
        EXPECT_EQ(summary.first.experienceGained[0], c.experience);
    }
}

}  // namespace
