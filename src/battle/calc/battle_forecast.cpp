/*
 * Works out the damage one weapon would do to one defender. The raw formula damage goes through a
 * fixed chain of integer cuts, so changing the order of the steps can change the rounding.
 */
#include "rules/providers/battle_forecast.h"

#include "battle/formulas/attack_damage.h"
#include "battle/formulas/attack_participant.h"
#include "rules/spirits/spirit_kinds.h"

namespace {
// Spirit effects the forecast reads.
constexpr int32_t kSpiritEighth = 4;
constexpr int32_t kSpiritQuarter = 5;
}  // namespace

int32_t ForecastDamage(rask::mt::TagDun* attackerTag, vela::mt::Coordinator* attacker, RobotObject* attackerRobot,
                       const WeaponRecord* weapon, rask::mt::TagDun* defenderTag, vela::mt::Coordinator* defender,
                       RobotObject* defenderRobot, int32_t kind, int32_t defending) {
    if (attacker == nullptr || defender == nullptr || weapon == nullptr) return 0;
    AttackUnit a = UnitOf(attackerTag, attacker);
    a.robot = attackerRobot;
    AttackUnit d = UnitOf(defenderTag, defender);
    d.robot = defenderRobot;
    int32_t damage = ComputeRawDamage(a, weapon, d, 0, nullptr, nullptr);
    const bool supportForm = kind == 0 || kind == 1;
    // Kinds 0 and 1 skip the attacker's damage spirits here and are halved further down instead.
    if (!supportForm) damage = ApplyDamageSpirits(damage, CrewSpiritWord(a));
    if (defending == 1) damage = ApplyPercent(damage, BearsShield(d) ? 40 : 60);
    const uint32_t defenderSpirits = CrewSpiritWord(d);
    // Both cuts apply when both flags are set: 3200 becomes 800 and then 100.
    if (TestSpiritFlag(defenderSpirits, kSpiritQuarter)) damage /= 4;
    if (TestSpiritFlag(defenderSpirits, kSpiritEighth)) damage /= 8;
    if (supportForm) damage = ApplyPercent(damage, 50);
    if (TakesTenthDamage(d)) damage = ApplyPercent(damage, 10);
    return damage;
}
