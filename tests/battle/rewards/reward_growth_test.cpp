// A crew's growth through a battle: the record taken before, what the growth changed level by level, spirit by
// spirit, skill by skill and rank by rank, each crew pilot's own experience, and the reward list built from it.
#include <gtest/gtest.h>

#include "ui/providers/battle_reward.h"
#include "battle/rewards/battle_reward_growth.h"
#include "battle/rewards/reward_world.h"
#include "data/crews/pilot_relation.h"

namespace {

using vela::mt::Coordinator;

class RewardGrowthTest : public rewardtest::RewardWorld {};

TEST_F(RewardGrowthTest, ALevelUpNewSpiritSkillAndKillRankAreRecordedAndListed) {
    Coordinator* player = Unit(rewardtest::kPlayerRobot, rewardtest::kPlayerPilot, 9, 0);
    PilotData& pilot = *player->pilot->data;
    pilot.experience = 4400;  // level 9, 100 short of 10
    pilot.killCount = 59;
    // Spirit slot 0 learned at level 1, slot 1 at level 10.
    player->pilot->definition->spirits[0] = SpiritSlot{3, 1, 10, {}};
    player->pilot->definition->spirits[1] = SpiritSlot{5, 10, 20, {}};
    pilot.spirits[0].kind = 3;
    pilot.spirits[1].kind = 5;
    pilot.learnedSpiritMask = 0x01;
    pilot.definitionSkills[2] = SkillEntry{40, 0, 1, 0};
    // A sub pilot at level 30 shares the crew.
    Coordinator& sub = units_.emplace_back();
    sub.robot = player->robot;
    sub.pilot = FindPilotSlot(rewardtest::kSubPilot);
    sub.pilot->data->experience = 14500;
    sub.pilot->data->level = 30;
    MakeCrew(player, {&sub});
    Coordinator* enemy = Enemy(12);
    Exchange(player, {Destroyed(enemy)});

    InitCrewGrowthRecord(summary.first, SquadOf(player), 0);
    ASSERT_EQ(summary.first.crewCount, 2);
    EXPECT_EQ(summary.first.crew[1], sub.pilot);
    EXPECT_EQ(summary.first.spiritIds[0][0], 3);
    EXPECT_EQ(summary.first.spiritIds[0][1], 0);
    EXPECT_EQ(summary.first.skillLevelsBefore[0][2], 1);

    summary.valid = 1;
    GetDefeatedTargetList().entries[0] = {enemy->robot, enemy->pilot, 1};
    GetDefeatedTargetList().count = 1;
    ComputeCrewExperience(summary, GetDefeatedTargetList(), false);
    // Each crew pilot by its own level: 150 x 160 / 100 (three levels below), and 150 x 2 / 100 raised to 10.
    EXPECT_EQ(summary.first.experienceGained[0], 240);
    EXPECT_EQ(summary.first.experienceGained[1], 10);

    summary.first.killsGained[0] = 1;
    pilot.definitionSkills[2].level = 2;  // what the level's skill thresholds gave
    EXPECT_EQ(ApplyCrewGrowth(summary.first), 1);
    const CrewGrowthRecord& growth = summary.first;
    EXPECT_EQ(pilot.experience, 4640);
    EXPECT_EQ(sub.pilot->data->experience, 14510);
    EXPECT_EQ(growth.levelBefore[0], 9);
    EXPECT_EQ(growth.levelAfter[0], 10);
    EXPECT_EQ(growth.changeFlags[0], kGrowthLevelRose | kGrowthNewSpirits | kGrowthSkillsChanged);
    EXPECT_EQ(growth.newSpiritMask[0], 0x02);
    EXPECT_EQ(growth.spiritIds[0][1], 5);
    EXPECT_EQ(growth.skillChangeMask[0], 0x04);
    EXPECT_EQ(growth.skillLevelsAfter[0][2], 2);
    EXPECT_EQ(growth.changeFlags[1], 0);  // the sub pilot stays at level 30
    EXPECT_EQ(growth.killsBefore[0], 59);
    EXPECT_EQ(growth.killsAfter[0], 60);
    EXPECT_EQ(growth.killRankBefore[0], 0);
    EXPECT_EQ(growth.killRankAfter[0], 1);

    summary.showResults = 1;
    BattleRewardRecord record;
    BuildRewardList(summary, record);
    EXPECT_EQ(record.filled, 1);
    ASSERT_EQ(record.levelUpCount, 1);
    EXPECT_EQ(record.levelUps[0].pilot, player->pilot);
    EXPECT_EQ(record.levelUps[0].levels[1], 10);
    EXPECT_EQ(record.levelUps[0].spiritFlags, 0x02);
    EXPECT_EQ(record.levelUps[0].newFlags, 0x04);
    EXPECT_EQ(record.aceCount, 1);
    EXPECT_EQ(record.greatAceCount, 0);
}

TEST_F(RewardGrowthTest, AnEmptyRecordAndAGainBeyondTheExperienceCap) {
    InitCrewGrowthRecord(summary.first, nullptr, 0);
    EXPECT_EQ(summary.first.memberIndex, -1);
    EXPECT_EQ(summary.first.unit, nullptr);
    EXPECT_EQ(ApplyCrewGrowth(summary.first), 0);

    Coordinator* player = Unit(rewardtest::kPlayerRobot, rewardtest::kPlayerPilot, 2, 0);
    InitCrewGrowthRecord(summary.first, SquadOf(player), 0);
    EXPECT_EQ(summary.first.memberIndex, 0);
    // 99,999 does not wrap in the 16-bit addition: the pilot reaches the 49,000 cap.
    summary.first.experienceGained[0] = 99'999;
    ApplyCrewGrowth(summary.first);
    EXPECT_EQ(player->pilot->data->experience, 49'000);
    EXPECT_EQ(summary.first.levelAfter[0], 99);
}

}  // namespace
