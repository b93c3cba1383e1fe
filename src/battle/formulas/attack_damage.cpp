/*
 * Turns one attack into numbers. On the battle path ComputeDamage takes the result of
 * ComputeRawDamage, itself built on ComputeBaseDamage, and passes it through a fixed chain:
 * critical, spirits, effect rates, side bonuses, defence, barrier and override. The order matters
 * because the stages truncate as they go and the random draws come at set points in the chain.
 * EstimateHitChance stands apart: it needs no battle step, makes no roll and looks the units up
 * without their squads. A barrier's EN cost is only reported in the record, not deducted here.
 */
#include "battle/formulas/attack_damage.h"

#include "app/progress/game_progress.h"
#include "battle/formulas/attack_formulas.h"
#include "battle/formulas/attack_rolls.h"
#include "battle/formulas/attack_tables.h"
#include "battle/formulas/attack_values.h"
#include "data/coordinator.h"
#include "data/records/group_record.h"
#include "data/squads/tag_dun.h"
#include "rules/effects/effect_params.h"
#include "rules/robots/robot_values.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/squad_queries.h"
#include "rules/squads/terrain_tables.h"
#include "rules/unit_rule_values.h"
#include "rules/weapons/combo_weapons.h"
#include "rules/weapons/weapon_usability.h"
#include "rules/weapons/weapon_values.h"

namespace {
using vela::mt::Coordinator;

// Spirit effects the damage reads.
constexpr int32_t kSpiritNoHitDefence = 3;
// Applied to what a barrier lets through, while the quarter below is applied before the barrier
// sees the damage.
constexpr int32_t kSpiritEighthDamage = 4;
constexpr int32_t kSpiritQuarterDamage = 5;
constexpr int32_t kSpiritFocusHit = 6;
constexpr int32_t kSpiritSureHitEstimate = 7;
// Read on both sides of a hit: a defender with it takes a tenth more, an attacker with it deals a
// tenth less.
constexpr int32_t kSpiritDamageShift = 31;
// The defender group record's flag that keeps barriers from seeing the damage.
constexpr uint32_t kGroupBarrierBlind = 0x40000;

// The weapon's terrain index against the defender's position, or -1 when the rank is skipped (coefficient 100).
int32_t TerrainIndexAgainst(const AttackUnit& defender) {
    // A cell terrain value of 2 is tested first, so it gives index 3 whatever the squad's layer
    // is.
    if (GetTagCellTerrainValue(defender.tag) == 2) return 3;
    switch (defender.tag != nullptr ? defender.tag->State().layer : 0) {
        case 0: return IsSpaceStage() ? 3 : 0;
        case 1: return 1;
        case 2: return 2;
        default: return -1;
    }
}
}  // namespace

// Example: a pilot stat of 150, Will 100 and no protagonist bonus make 250; with weapon power 3000
// that is 250 * 3000 / 200 = 3750, and a terrain coefficient of 80 leaves 3000. The pilot stat is
// number 2 for weapon kind 1 and number 1 otherwise.
int32_t ComputeBaseDamage(const AttackUnit& attacker, const WeaponRecord* weapon, const AttackUnit& defender,
                          const uint32_t* attackerAilments) {
    Coordinator* unit = attacker.unit;
    const int32_t p = PilotStat(attacker, GetWeaponKind(unit, weapon) == 1 ? 2 : 1, attackerAilments);
    const int32_t index = TerrainIndexAgainst(defender);
    const int32_t q =
        index < 0 ? 100 : TerrainRankCoefficient(GetWeaponTerrainRank(unit, weapon, index, kWeaponSourceAll));
    const int32_t w = IsComboWeapon(weapon) ? GetComboWeaponPower(unit, weapon, kWeaponSourceAll)
                                            : GetWeaponPower(unit, weapon, kWeaponSourceAll);
    const int64_t sum = int64_t{p} + EffectiveWill(attacker, attackerAilments) + HeroBonus(attacker);
    return ClampToInt32(MulWide(MulWide(sum, w) / 200, q) / 100);
}

int32_t ComputeRawDamage(const AttackUnit& attacker, const WeaponRecord* weapon, const AttackUnit& defender,
                         int32_t realBattle, const uint32_t* attackerAilments, const uint32_t* defenderAilments) {
    const int32_t e = ComputeBaseDamage(attacker, weapon, defender, attackerAilments);
    const int64_t defence = int64_t{HeroBonus(defender)} + EffectiveWill(defender, defenderAilments) +
                            PilotStat(defender, 3, defenderAilments);
    // Same shape as the attacker's term: the unit's combat stat times the pilot sum, over 200, so
    // the two can be subtracted directly.
    int32_t a = ClampToInt32(MulWide(GetCombatStat1(defender.unit, defenderAilments), defence) / 200);
    if (const UnitEffectParams* context = GetEffectParams(defender.unit, defender.tag); context != nullptr) {
        if (const int32_t percent = context->GetBaseDamagePercent(); percent != 100) a = ApplyPercent(a, percent);
    }
    int32_t t = 100;
    if (OnTerrainThatCounts(defender)) {
        const int32_t r = GetTagCellTerrainEffects(defender.tag).battleA;
        // The terrain's percentage is taken off the damage, and skill 20 doubles it: r = 20 leaves
        // 80 percent, or 60 with the skill.
        t = SkillLevel(defender, 20) != 0 ? 100 - 2 * r : 100 - r;
    }
    int64_t s = int64_t{RobotClass(attacker)} - RobotClass(defender);
    if (s < 0) {
        // The skill only makes up a class deficit and cannot turn it into an advantage. Class 2
        // against 5 gives -3; level 2 brings it to -1 and k to 90, while level 5 stops at 0 and k
        // is 100.
        s += SkillLevel(attacker, 68);
        if (s > 0) s = 0;
    }
    int32_t k = ClampToInt32((s + 10) * 10);
    // Only a penalty is lifted here; a k above 100 from a higher class is kept.
    if ((IsWeaponSizeGapIgnoring(attacker.unit, weapon) || SquadRuntimeFlag(attacker, 1)) && k < 100) k = 100;
    int32_t d = ClampToInt32(MulWide(ClampToInt32(int64_t{e} - a), t) / 100);
    d = ApplyPercent(d, k);
    if (realBattle == 1) d = ApplyPercent(d, SurroundPercent(GetTagSurroundLevel(defender.tag)));
    // This floor comes before the multipliers in ComputeDamage, so later reductions can still go
    // below 10 until the second floor there.
    return d < 10 ? 10 : d;
}

DamageRecord ComputeDamage(const AttackStep& step, const BattleSide& attacker, int32_t am, const BattleSide& defender,
                           int32_t dm, HitChancePair hit, int32_t skillOutcome, int32_t skillId,
                           const uint32_t* attackerAilments, const uint32_t* defenderAilments) {
    DamageRecord record;
    // Both negated outcomes return before the critical and shield rolls, so such a hit draws no
    // random number here.
    if (skillOutcome == kDefensiveSkillNegated) {
        record.bits = kDamageBitDefensiveSkill;
        record.skillId = skillId;
        return record;
    }
    if (skillOutcome == kDefensiveSkillNegatedQuiet) {
        record.bits = kDamageBitNegated;
        return record;
    }
    const AttackUnit a = MemberOf(attacker, am);
    const AttackUnit d = MemberOf(defender, dm);
    int32_t damage = ComputeRawDamage(a, attacker.Weapon(am), d, step.realBattle, attackerAilments, defenderAilments);
    // Scripted steps work with empty spirit words, so the spirit tests below have no effect in
    // them.
    const uint32_t aSpirits = step.scripted ? 0 : CrewSpiritWord(a);
    const uint32_t dSpirits = step.scripted ? 0 : CrewSpiritWord(d);

    uint32_t criticalBit = 0;
    if (RollCritical(step, attacker, am, defender, dm, aSpirits, attackerAilments, defenderAilments)) {
        damage = ApplyPercent(damage, GetCriticalMultiplier(a.tag));
        criticalBit = kDamageBitCritical;
    }
    // Stacks with a critical only when that was forced by the override or by the squad's runtime
    // flag 2, because RollCritical otherwise refuses one to a crew with spirit 1 or 2.
    damage = ApplyDamageSpirits(damage, aSpirits);
    if (TestSpiritFlag(dSpirits, kSpiritDamageShift)) damage = ClampToInt32(int64_t{damage} + damage / 10);
    const BattleContexts contexts = GetBattleContexts(attacker, am, defender, dm);
    if (contexts.attacker != nullptr) {
        // Effect rates are in ten-thousandths: 12000 turns 1000 damage into 1200, and 10000 is
        // neutral.
        if (const int32_t rate = contexts.attacker->GetDamageDealtFactor(); rate != 10000) {
            damage = ClampToInt32(MulWide(rate, damage) / 10000);
        }
    }
    if (contexts.defender != nullptr) {
        if (const int32_t rate = contexts.defender->GetDamageTakenFactor(); rate != 10000) {
            damage = ClampToInt32(MulWide(rate, damage) / 10000);
        }
    }
    for (const int32_t mode : {0, 1}) {
        // Zero means the mode gives no percentage; applying it would wipe out the damage.
        if (const int32_t percent = GetRobotPowerModePercent(a.unit, mode); percent != 0) {
            damage = ApplyPercent(damage, percent);
        }
    }
    // Adds a tenth whether or not the hit was critical; the same boost also raises the chance in
    // RollCritical.
    if (HasCriticalBoost(a.unit)) damage = ApplyPercent(damage, 110);
    if (attacker.kind == 0) {
        if (const int32_t combo = GetComboCount(); IsActivePlayer(a) && combo > 0) {
            // Each combo count is worth 5 percent: at 4, 1000 * 24 * 5 / 100 = 1200.
            damage = ClampToInt32(MulWide(MulWide(damage, int64_t{combo} + 20), 5) / 100);
        }
        if (step.special) damage = ClampToInt32(int64_t{damage} + damage / 5);
    }
    if (attacker.kind == 1 || attacker.kind == 2) damage = ApplyPercent(damage, 50);
    if (TestSpiritFlag(dSpirits, kSpiritQuarterDamage)) damage /= 4;
    if (TestSpiritFlag(aSpirits, kSpiritDamageShift)) damage = ApplyPercent(damage, 90);
    if (TakesTenthDamage(d)) damage = ApplyPercent(damage, 10);

    uint32_t defenceBit = 0;
    // A successful shield roll replaces the chosen defence, so the two reductions never multiply.
    // Of 1000 damage, 400 remains after a block or when defending with a shield, and 600 when
    // defending without one.
    if (RollShieldDefence(step, attacker, am, defender, dm, hit.value, attackerAilments, defenderAilments)) {
        damage = ApplyPercent(damage, 40);
        defenceBit = kDamageBitShieldBlock;
    } else if (defender.action == 1 || defender.kind == 4 || defender.kind == 5) {
        const bool shield = BearsShield(d);
        damage = ApplyPercent(damage, shield ? 40 : 60);
        defenceBit = shield ? kDamageBitDefendShield : kDamageBitDefend;
    }

    const RobotGroupRecord* group = d.unit != nullptr ? d.unit->GetGroupRecord() : nullptr;
    const bool barrierBlind = group != nullptr && (group->stateWord & kGroupBarrierBlind) != 0;
    const BarrierOutcome barrier =
        ApplyBarrier(step, attacker, am, defender, dm, defenderAilments, barrierBlind ? 0 : damage);
    int32_t m = barrier.remaining;
    uint32_t barrierBits = barrier.bits;
    // Zero means the barrier stopped everything and must stay zero. Anything that got through does
    // at least 10, even after the eighth: 72 / 8 = 9 becomes 10.
    if (m != 0) {
        if (TestSpiritFlag(dSpirits, kSpiritEighthDamage)) m /= 8;
        if (m < 10) m = 10;
    }
    // The forced value skips the floor of 10 and may be 0. The barrier bits are chosen again to
    // match it, but only if a barrier acted; its row and cost stay as they were.
    if (step.Word(kOverrideForcedDamage) == 1) {
        m = step.Word(kOverrideForcedDamageValue);
        if (barrierBits != 0) barrierBits = m != 0 ? kBarrierBitReduced : kBarrierBitNullified;
    }
    record.damage = m;
    record.bits = barrierBits | criticalBit | defenceBit;
    record.skillId = -1;
    record.barrierRow = barrier.row;
    record.barrierEn = barrier.cost;
    return record;
}

int32_t EstimateHitChance(Coordinator* attacker, const WeaponRecord* weapon, Coordinator* defender,
                          RobotObject* defenderRobot, int32_t halve) {
    if (attacker == nullptr || defender == nullptr) return 0;
    const AttackUnit a = UnitOf(nullptr, attacker);
    AttackUnit d = UnitOf(nullptr, defender);
    // The given robot replaces the unit's own for the class scaling only; the stats below still
    // come from the defender unit.
    d.robot = defenderRobot;
    // Tested before the attacker's spirit 7, so the defender's spirit 3 wins when both are
    // present.
    if (HasCrewSpiritEffect(defender, kSpiritNoHitDefence)) return 0;
    if (HasCrewSpiritEffect(attacker, kSpiritSureHitEstimate)) return 400;
    const int64_t h = int64_t{PilotStat(a, 6, nullptr)} + GetCombatStat3(attacker) +
                      GetWeaponHit(attacker, weapon, kWeaponSourceAll) - PilotStat(d, 5, nullptr) -
                      GetCombatStat2(defender);
    const int32_t scaled = ScaleHitByRobotClass(ClampToInt32(h), RobotClass(d));
    const UnitEffectParams* ac = GetEffectParams(attacker, nullptr);
    const UnitEffectParams* dc = GetEffectParams(defender, nullptr);
    // A deficit is raised to 0 before the bonuses are added, so with h = -40 an attacker's spirit
    // 6 still gives the full 30. There is no upper limit, and the result can pass 100.
    int32_t result = ClampToInt32(int64_t{scaled > 0 ? scaled : 0} + (ac != nullptr ? ac->GetHitChanceBonus() : 0) +
                                  (HasCrewSpiritEffect(attacker, kSpiritFocusHit) ? 30 : 0) -
                                  (HasCrewSpiritEffect(defender, kSpiritFocusHit) ? 30 : 0) -
                                  (dc != nullptr ? dc->GetEvadeChanceBonus() : 0));
    if (halve == 2) result /= 2;
    return result > 0 ? result : 0;
}
