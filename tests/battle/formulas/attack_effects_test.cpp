// What the effect engine's contexts bring into the attack formulas: accuracy and hit totals, critical bonus, damage
// rates, the armour percent and the granted defensive skill with its lowered Will need.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "battle/formulas/attack_damage.h"
#include "battle/formulas/attack_fixture.h"
#include "battle/formulas/attack_rolls.h"

namespace attacktest {
namespace {

using ruletest::ClauseOf;
using ruletest::Effect;

class AttackEffectsTest : public AttackWorld {
protected:
    // Gives the unit's pilot an ability of the effects (number 1 for the attacker, 2 for the defender).
    void Grant(const Fighter& f, int32_t number, const std::vector<EffectRecord>& effects) {
        effects_.push_back(effects);
        clauses_.push_back({ClauseOf({}, effects_.back())});
        entries_.push_back(EntryOf(clauses_.back()));
        GivePilotAbility(f.unit, entries_.back(), number);
        ClearEffectCaches();  // as the game does when abilities change
    }
    DamageRecord Hit() {
        BattleScriptOverride quiet;
        quiet.words[4] = 3;
        quiet.words[5] = 3;
        return ComputeDamage(AttackStep{.overrides = &quiet, .realBattle = 0}, attacker_.side, 0, defender_.side, 0,
                             {90, 90}, 0, -1, nullptr, nullptr);
    }

    std::deque<std::vector<EffectRecord>> effects_;
    std::deque<std::vector<EffectClause>> clauses_;
    std::deque<AbilityEntry> entries_;
};

TEST_F(AttackEffectsTest, DamageRatesOfBothSides) {
    Grant(attacker_, 1, {Effect(5, 20)});  // dealt: 12000 / 10000
    EXPECT_EQ(Hit().damage, 1200);
    Grant(defender_, 2, {Effect(6, -50)});  // taken: 5000 / 10000
    EXPECT_EQ(Hit().damage, 600);
}

TEST_F(AttackEffectsTest, ArmourPercent) {
    defender_.Robot().armour = 400;
    EXPECT_EQ(Hit().damage, 600);
    Grant(defender_, 2, {Effect(9, 50)});  // armour x 150 / 100
    EXPECT_EQ(Hit().damage, 400);
}

TEST_F(AttackEffectsTest, AccuracyAndHitTotals) {
    defender_.unit->robot->definition->sizeClass = 2;
    Grant(attacker_, 1, {Effect(1, 30), Effect(3, 10)});
    const HitChancePair pair = attacker_.side.ComputeHitChance(0, defender_.side, 0, nullptr, nullptr);
    EXPECT_EQ(pair.value, 52);  // 30 + 12 + 10
    Grant(defender_, 2, {Effect(2, 20), Effect(4, 15)});
    EXPECT_EQ(attacker_.side.ComputeHitChance(0, defender_.side, 0, nullptr, nullptr).value, 17);
}

TEST_F(AttackEffectsTest, CriticalBonus) {
    // From seed 1 the roll draws 41.
    Grant(attacker_, 1, {Effect(8, 41)});
    SeedRolls();
    EXPECT_FALSE(RollCritical(AttackStep{}, attacker_.side, 0, defender_.side, 0, 0, nullptr, nullptr));
    attacker_.weapon->baseCritical = 1;
    SeedRolls();
    EXPECT_TRUE(RollCritical(AttackStep{}, attacker_.side, 0, defender_.side, 0, 0, nullptr, nullptr));
}

TEST_F(AttackEffectsTest, GrantedDefensiveSkillAndLoweredWillNeed) {
    defender_.tag->State().side = 0;  // a player squad: chances whole
    int32_t id = -1;
    auto roll = [&] {
        SeedRolls();
        return RollDefensiveSkill(AttackStep{}, attacker_.side, 0, defender_.side, 0, 90, id, nullptr, nullptr);
    };
    // Kind 7 (Will 130, chance 50) at Will 110: short of its need.
    defender_.Robot().subKindSummary = 7 << 3;
    defender_.Pilot().will = 110;
    EXPECT_FALSE(roll());
    // The effects lower the need to 110 and grant row 5 (chance 40, less than the own row's 50).
    Grant(defender_, 2, {Effect(90, 110), Effect(89, 1)});
    EXPECT_TRUE(roll());
    EXPECT_EQ(id, 2);
}

}  // namespace
}  // namespace attacktest
