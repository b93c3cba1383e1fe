// The full-upgrade robot ability, the reward base value, the HP comparisons and the ability multiplier.
#include <gtest/gtest.h>

#include "app/progress/game_progress.h"
#include "rules/robots/upgrade_accessors.h"
#include "rules/values/values_fixture.h"

namespace {

using vela::mt::Coordinator;

// A robot family with a category-3 entry in the ability index (ability number 5).
constexpr int32_t kAbilityRobotId = 0x23E00000;

// Fixture on the shared values world; SetLevels packs five levels into the nibbles of upgrade
// bytes 0 to 2 and leaves byte 3 alone.
class UpgradeAccessorsTest : public ruletest::ValuesWorld {
protected:
    // HP, EN, armour, mobility, sight in the upgrade nibbles.
    static void SetLevels(Coordinator* unit, int hp, int en, int armour, int mobility, int sight) {
        uint8_t* u = unit->robot->data->upgrades;
        u[0] = static_cast<uint8_t>(hp << 4);
        u[1] = static_cast<uint8_t>(sight << 4 | en);
        u[2] = static_cast<uint8_t>(armour << 4 | mobility);
    }
};

TEST_F(UpgradeAccessorsTest, FullUpgradeAbilityNeedsEveryLevelAtFive) {
    Coordinator* unit = Make(ruletest::kPilotA, kAbilityRobotId);
    unit->robot->definition->baseMaxHp = 4000;
    RobotData& data = *unit->robot->data;
    // Zero marks "not recomputed": it must survive the first refresh, and only a rebuild from the
    // base of 4000 replaces it.
    data.maxHp = 0;
    SetLevels(unit, 5, 5, 5, 5, 4);
    data.robotAbility = 9;  // stale: cleared
    EXPECT_FALSE(IsFullUpgradeAbilityPending(unit));
    RefreshFullUpgradeAbility(unit);
    EXPECT_EQ(data.robotAbility, 0);
    EXPECT_EQ(data.maxHp, 0);  // nothing recomputed

    // Raising sight from 4 to 5 completes the set. The pending check holds only until the refresh
    // has stored the ability, so a second call reports false.
    SetLevels(unit, 5, 5, 5, 5, 5);
    EXPECT_TRUE(IsFullUpgradeAbilityPending(unit));
    RefreshFullUpgradeAbility(unit);
    EXPECT_EQ(data.robotAbility, 5);
    EXPECT_GE(data.maxHp, 4000);  // recomputed
    EXPECT_FALSE(IsFullUpgradeAbilityPending(unit));

    // One level short, here armour, is enough for the refresh to take a granted ability away
    // again.
    SetLevels(unit, 5, 5, 4, 5, 5);
    RefreshFullUpgradeAbility(unit);
    EXPECT_EQ(data.robotAbility, 0);
}

TEST_F(UpgradeAccessorsTest, UpgradeKindsFollowTheUpgradeBytes) {
    Coordinator* unit = Make();
    // Each level is its kind number plus one, so a swapped nibble shows up as a wrong value in the
    // loop; kind 5 is the weapon level, held outside the upgrade bytes.
    SetLevels(unit, 1, 2, 3, 4, 5);
    unit->robot->data->weaponUpgradeLevel = 6;
    for (int32_t kind = 0; kind < 6; ++kind) EXPECT_EQ(GetUpgradeLevelOfKind(unit->robot, kind), kind + 1);
    EXPECT_EQ(GetUpgradeLevelOfKind(unit->robot, 6), 0);
    EXPECT_EQ(GetUpgradeLevelOfKind(nullptr, 0), 0);
    EXPECT_TRUE(AreUpgradesAtLeast(unit->robot, 1));
    // HP at level 1 is the lowest and decides: the minimum of 1 holds, 2 does not.
    EXPECT_FALSE(AreUpgradesAtLeast(unit->robot, 2));
}

TEST_F(UpgradeAccessorsTest, BaseValueGainsAFifthInModesZeroAndTwo) {
    Coordinator* unit = Make();
    unit->robot->definition->rewardBase = 1000;
    const struct {
        uint8_t mode;
        int32_t value;
    } cases[] = {{0, 1200}, {1, 1000}, {2, 1200}, {3, 1000}};
    for (const auto& c : cases) {
        GetGameProgress().gameMode = c.mode;
        // The mode is widened to int because a uint8_t would print as a character in the failure
        // message.
        EXPECT_EQ(GetRobotBaseValue(unit->robot), c.value) << int{c.mode};
    }
    // The loop leaves mode 3 behind, in which 1001 would come back without the added fifth.
    GetGameProgress().gameMode = 0;
    unit->robot->definition->rewardBase = 1001;
    EXPECT_EQ(GetRobotBaseValue(unit->robot), 1201);  // 1201.2 truncated
    EXPECT_EQ(GetRobotBaseValue(nullptr), 0);
}

TEST_F(UpgradeAccessorsTest, HpComparisonsAtHalfOfMaximum) {
    Coordinator* unit = Make();
    unit->robot->data->maxHp = 5000;
    unit->robot->data->hp = 2500;
    const RobotObject* robot = unit->robot;
    // 2500 of 5000 is exactly 50 percent: the "at least" and "at most" forms include the limit,
    // "below" and "above" exclude it.
    EXPECT_TRUE(IsHpAtLeastPercent(robot, 50));
    EXPECT_TRUE(IsHpAtMostPercent(robot, 50));
    EXPECT_FALSE(IsHpBelowPercent(robot, 50));
    EXPECT_FALSE(IsHpAbovePercent(robot, 50));
    EXPECT_TRUE(IsHpAbovePercent(robot, 49));
    EXPECT_TRUE(IsHpBelowPercent(robot, 51));
    EXPECT_TRUE(IsHpAtLeast(robot, 2500));
    EXPECT_FALSE(IsHpAtLeast(robot, 2501));
    EXPECT_TRUE(IsHpAtMost(robot, 2500));
    EXPECT_FALSE(IsHpAtMost(robot, 2499));
    // A robot object without data fails even a limit of 100000, so missing HP is not read as 0.
    const RobotObject empty{nullptr, nullptr, nullptr};
    EXPECT_FALSE(IsHpAtMost(&empty, 100000));
    EXPECT_FALSE(IsHpAtLeastPercent(nullptr, 0));
}

TEST_F(UpgradeAccessorsTest, AbilityMultiplierForTwoFamiliesWithTheirAbility) {
    Coordinator* doubled = Make(ruletest::kPilotA, 0x32A00001);
    Coordinator* other = Make(ruletest::kPilotB, 0x32A10001);
    EXPECT_EQ(GetRobotAbilityMultiplier(doubled), 1);  // no ability yet
    doubled->robot->data->robotAbility = 3;
    other->robot->data->robotAbility = 3;
    // Both units hold ability 3, yet only the first is doubled: the ability number alone does not
    // decide.
    EXPECT_EQ(GetRobotAbilityMultiplier(doubled), 2);
    EXPECT_EQ(GetRobotAbilityMultiplier(other), 1);
    // A null unit gives the neutral factor 1, which leaves a product unchanged.
    EXPECT_EQ(GetRobotAbilityMultiplier(nullptr), 1);
    EXPECT_EQ(GetUnitRobotByte85(nullptr), -1);
}

}  // namespace
