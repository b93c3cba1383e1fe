// The weapon's evaluation rows against a target: the attack's support attackers as the rules list them, of which the
// windows and the computer's turn take the best.
#include <gtest/gtest.h>

#include "battle/prep/battle_prep_fixture.h"
#include "data/windows/weapon_evaluation.h"
#include "rules/weapons/weapon_usability.h"

namespace {

using rask::mt::TagDun;

constexpr int32_t kSupportAttackSkill = 32;

class WeaponEvaluationTest : public preptest::PrepWorld {
protected:
    // A squad of the attacker's side next to it that may support-attack once, with a weapon of the power.
    TagDun* Helper(int16_t x, int16_t y, uint16_t power) {
        TagDun* tag = Fighter(0, x, y);
        Weapon(tag).basePower = power;
        GiveSkill(tag->Unit(), 0, kSupportAttackSkill);
        tag->Unit()->pilot->data->supportAttackCount = 1;
        tag->State().stateFlags |= 0x8;  // an action left
        return tag;
    }
    static WeaponRecord& Weapon(TagDun* tag) { return *tag->Unit()->robot->weapons->weapons[0]; }
};

// Support attacks deal half: 500 for power 1000, 1000 for power 2000.
TEST_F(WeaponEvaluationTest, TheBestRowIsTheFirstHighestPositiveScore) {
    TagDun* attacker = Fighter(0, 5, 5);
    TagDun* target = Fighter(4, 6, 5);
    WeaponEvaluationRow out{55, 3, 77};
    // Nobody to support: no row, and `out` an empty row.
    EXPECT_FALSE(FindBestWeaponTarget(attacker, 0, target, 0, 0, out));
    EXPECT_EQ(out.reference, 0);
    EXPECT_EQ(out.slot, -1);

    TagDun* weak = Helper(5, 4, 1000);
    TagDun* strong = Helper(5, 6, 2000);
    std::array<WeaponEvaluationRow, kWeaponEvaluationRowCount> rows{};
    ASSERT_EQ(EvaluateWeaponOnTarget(attacker, 0, target, 0, 0, rows), 2);
    EXPECT_EQ(rows[2].reference, 0);
    EXPECT_EQ(rows[2].slot, -1);
    ASSERT_TRUE(FindBestWeaponTarget(attacker, 0, target, 0, 0, out));
    EXPECT_EQ(out.reference, reinterpret_cast<intptr_t>(strong));
    EXPECT_EQ(out.slot, 0);
    EXPECT_EQ(out.score, 1000);
    // Equal scores: the first listed.
    Weapon(strong).basePower = 1000;
    ASSERT_TRUE(FindBestWeaponTarget(attacker, 0, target, 0, 0, out));
    EXPECT_EQ(out.score, 500);
    EXPECT_EQ(out.reference, reinterpret_cast<intptr_t>(rows[0].reference == reinterpret_cast<intptr_t>(weak) ? weak
                                                                                                          : strong));
    // Helpers whose weapons do not reach the target (two cells away) give nothing to choose.
    Weapon(weak).maxRange = 1;
    Weapon(strong).maxRange = 1;
    EXPECT_FALSE(FindBestWeaponTarget(attacker, 0, target, 0, 0, out));
    EXPECT_EQ(out.slot, -1);
}

}  // namespace
