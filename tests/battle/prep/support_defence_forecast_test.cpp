#include <gtest/gtest.h>

#include "rules/providers/battle_forecast.h"
#include "battle/prep/battle_prep_fixture.h"

namespace {

using rask::mt::TagDun;

class SupportDefenceForecastTest : public preptest::PrepWorld {
protected:
    void SetUp() override {
        PrepWorld::SetUp();
        attacker_ = Fighter(4, 5, 5);
        defended_ = Fighter(0, 6, 5);
        guard_ = Guard(0, 7, 5);
        Robot().maxHp = Robot().hp = 5000;
    }
    RobotData& Robot() const { return *guard_->Unit()->robot->data; }
    SupportDefenceForecast Try(int32_t sequence) const {
        return ForecastSupportDefence(attacker_, 0, 0, 0, defended_, 0, guard_, sequence);
    }

    TagDun* attacker_ = nullptr;
    TagDun* defended_ = nullptr;
    TagDun* guard_ = nullptr;
};

// The guard defends: 1000 x 60 / 100 = 600 without criticals (sequence 3), 1000 x 125 / 100 x 60 / 100 = 750 with
// them (sequence 2).
TEST_F(SupportDefenceForecastTest, OneForcedHitOnTheGuard) {
    struct Case {
        const char* name;
        int32_t hp, sequence;
        bool destroyed;
        int32_t damage;
    };
    const Case cases[] = {
        {"no criticals", 5000, 3, false, 600},
        {"criticals", 5000, 2, false, 750},
        {"600 of 600 HP", 600, 3, true, 600},
        {"600 of 601 HP", 601, 3, false, 600},
    };
    for (const Case& c : cases) {
        Robot().hp = c.hp;
        const SupportDefenceForecast f = Try(c.sequence);
        EXPECT_TRUE(f.hit) << c.name;
        EXPECT_EQ(f.destroyed, c.destroyed) << c.name;
        EXPECT_EQ(f.damage, c.damage) << c.name;
        EXPECT_EQ(f.enSpent, 0) << c.name;
    }
    // The simulation state is left empty, the live one untouched.
    EXPECT_EQ(GetSimulationBattlePrepState().Data().attacker.tag, nullptr);
    EXPECT_EQ(Data().attacker.tag, nullptr);
}

TEST_F(SupportDefenceForecastTest, BarrierSpareRuleAndNoAttack) {
    // Barrier row 5 nullifies up to 2000 for 5 EN: hit, no damage.
    Robot().kindSummary = 5;
    SupportDefenceForecast f = Try(3);
    EXPECT_TRUE(f.hit);
    EXPECT_EQ(f.damage, 0);
    EXPECT_EQ(f.enSpent, 5);
    Robot().kindSummary = 0;

    // Spirit 20 of an attacker whose pilot's stat 4 beats the guard's leaves it 10 HP.
    Robot().hp = 300;
    preptest::PrepWorld::GiveSpirit(attacker_, 20);
    attacker_->Unit()->pilot->data->stats[5] = 10;  // stat 4
    f = Try(3);
    EXPECT_FALSE(f.destroyed);
    EXPECT_EQ(f.damage, 290);

    // An attacker short of the weapon's Will or EN does not attack.
    WeaponRecord& weapon = *attacker_->Unit()->robot->weapons->weapons[0];
    weapon.requiredWill = 101;
    EXPECT_FALSE(Try(3).hit);
    weapon.requiredWill = 100;
    EXPECT_TRUE(Try(3).hit);
    weapon.baseEnCost = 101;  // of 100 EN
    EXPECT_FALSE(Try(3).hit);
    weapon.baseEnCost = 100;
    EXPECT_TRUE(Try(3).hit);

    // A map weapon never meets a support defender; nor does an attacker without weapon.
    Arm(attacker_->Unit(), 1, {.mapKind = 1});
    f = ForecastSupportDefence(attacker_, 0, 1, 0, defended_, 0, guard_, 3);
    EXPECT_FALSE(f.hit);
    EXPECT_EQ(f.damage, 0);
    f = ForecastSupportDefence(attacker_, 0, -1, 0, defended_, 0, guard_, 3);
    EXPECT_FALSE(f.hit);
}

}  // namespace
