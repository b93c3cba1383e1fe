// The map's repair and supply applied when their animation ends: the restored HP or EN, the supplied crew's Will, the
// supporter's experience by the level gap, its squad's battle counter and the reward list.
#include <gtest/gtest.h>

#include "ui/providers/battle_reward.h"
#include "battle/rewards/reward_world.h"
#include "map/providers/support_command.h"
#include "data/squads/tag_dun.h"
#include "rules/spirits/unit_commands.h"

namespace {

using vela::mt::Coordinator;

class SupportResultsTest : public rewardtest::RewardWorld {
protected:
    void SetUp() override {
        RewardWorld::SetUp();
        supporter = Unit(rewardtest::kPlayerRobot, rewardtest::kPlayerPilot, 1, 0);
        target = Unit(rewardtest::kAllyRobot, rewardtest::kAllyPilot, 1, 0);
        SquadOf(supporter)->State().tensionGauge = 4;
        target->robot->data->hp = 1000;
    }
    void TearDown() override {
        GetSupportCommandState() = SupportCommandState{};
        RewardWorld::TearDown();
    }
    int32_t Setup(int32_t kind, Coordinator* unit = nullptr) {
        return SetupSupportCommand(&command, SquadOf(supporter), supporter, SquadOf(target),
                                   unit != nullptr ? unit : target, kind);
    }
    Coordinator* supporter = nullptr;
    Coordinator* target = nullptr;
    UnitCommandRecord command;
    BattleRewardRecord record;
};

TEST_F(SupportResultsTest, ARepairRestoresTheHpFixedAtItsSetUpAndTheSupporterGainsByTheAmount) {
    ASSERT_EQ(Setup(kSupportRepair), 0);
    target->robot->data->hp = 1200;  // the amount was fixed before the animation
    ApplySupportCommandResults(summary, record, {});
    EXPECT_EQ(target->robot->data->hp, 2740);  // + 1540
    // 1540 x 80 / 1000 at the same level.
    EXPECT_EQ(summary.first.unit, supporter);
    EXPECT_EQ(summary.first.experienceGained[0], 123);
    EXPECT_EQ(supporter->pilot->data->experience, 123);
    EXPECT_EQ(summary.valid, 1);
    EXPECT_EQ(summary.showResults, 1);
    EXPECT_EQ(summary.battleCounterBefore, 4);
    EXPECT_EQ(summary.battleCounterAfter, 4);
    EXPECT_EQ(record.filled, 1);
    EXPECT_EQ(record.values[1], 123);
    EXPECT_EQ(record.levelUpCount, 0);
}

TEST_F(SupportResultsTest, ASupplyRestoresEnLowersWillAndARisenLevelRaisesTheSquadCounter) {
    supporter->pilot->data->experience = 400;
    ASSERT_EQ(Setup(kSupportSupply), 0);
    ApplySupportCommandResults(summary, record, {});
    EXPECT_EQ(target->robot->data->en, 200);
    EXPECT_EQ(target->pilot->data->will, 90);  // no supply Will ability: -10
    EXPECT_EQ(summary.first.experienceGained[0], 160);  // 2 x 80, whatever the EN
    EXPECT_EQ(supporter->pilot->data->level, 2);
    EXPECT_EQ(SquadOf(supporter)->State().tensionGauge, 5);
    EXPECT_EQ(summary.battleCounterBefore, 4);
    EXPECT_EQ(summary.battleCounterAfter, 5);
    ASSERT_EQ(record.levelUpCount, 1);
    EXPECT_EQ(record.levelUps[0].levels[1], 2);
}

TEST_F(SupportResultsTest, WithheldRewardsAndAFailedSupplyStillApplyOnlyWhatTheyMay) {
    supporter->pilot->data->experience = 400;
    ASSERT_EQ(Setup(kSupportRepair), 0);
    ApplySupportCommandResults(summary, record, {.rewardsWithheld = true});
    EXPECT_EQ(target->robot->data->hp, 2540);
    EXPECT_EQ(supporter->pilot->data->experience, 400);
    EXPECT_EQ(SquadOf(supporter)->State().tensionGauge, 4);
    EXPECT_EQ(summary.valid, 0);
    EXPECT_EQ(record.filled, 0);

    // A supply whose unit is not in the target squad restores nothing.
    EXPECT_EQ(Setup(kSupportSupply, supporter), -1);
    ApplySupportCommandResults(summary, record, {});
    EXPECT_EQ(target->robot->data->en, 100);
    EXPECT_EQ(supporter->robot->data->en, 100);
    EXPECT_EQ(target->pilot->data->will, 100);
    EXPECT_EQ(summary.first.experienceGained[0], 0);
}

}  // namespace
