/*
 * Decides whether a hit is critical, blocked by a shield, negated by a defensive skill or weakened
 * by a barrier. The three rolls share a pattern of override words: 1 forces success, 3 forces
 * failure, and 2 raises the chance to 100 but only after the earlier exits, and still draws a
 * number. Every draw moves the game's random generator, so adding, removing or reordering one
 * changes later results. ApplyBarrier draws nothing: it collects the defender's barrier rows,
 * filters them and leaves the choice to ChooseBarrier.
 */
#include "battle/formulas/attack_rolls.h"

#include <array>

#include "battle/formulas/attack_participant.h"
#include "battle/formulas/attack_tables.h"
#include "battle/formulas/attack_values.h"
#include "data/coordinator.h"
#include "rules/effects/effect_params.h"
#include "rules/robots/part_bonus.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/weapons/weapon_values.h"

namespace {
// Hit values from this on (a forced 400) leave no room for a shield or a defensive skill.
constexpr int32_t kUnstoppableHit = 200;

// The attacker's flag that keeps a main attacker's target from blocking (runtime flag bit 1), outside scripted
// battles and support attacks.
bool AttackerOverridesDefence(const AttackStep& step, const BattleSide& attacker, const AttackUnit& a) {
    return attacker.kind != 1 && attacker.kind != 2 && !step.scripted && SquadRuntimeFlag(a, 1);
}
}  // namespace

bool RollCritical(const AttackStep& step, const BattleSide& attacker, int32_t am, const BattleSide& defender,
                  int32_t dm, uint32_t crewSpirits, const uint32_t* attackerAilments,
                  const uint32_t* defenderAilments) {
    const int32_t word = step.Word(kOverrideCritical);
    if (word == 1) return true;
    if (word == 3) return false;
    const AttackUnit a = MemberOf(attacker, am);
    const AttackUnit d = MemberOf(defender, dm);
    // Comes before the spirit test, so this flag gives a critical even to a crew whose spirits
    // already double the damage.
    if (SquadRuntimeFlag(a, 2)) return true;
    if (TestSpiritFlag(crewSpirits, 1) || TestSpiritFlag(crewSpirits, 2)) return false;
    const BattleContexts contexts = GetBattleContexts(attacker, am, defender, dm);
    // Example: weapon critical 20 and a stat 4 of 180 against 160 make 40, with no other terms; an
    // attacker that is not an active player squad is cut to 10 below.
    int64_t v = int64_t{contexts.attacker != nullptr ? contexts.attacker->GetCriticalBonus() : 0} +
                GetWeaponCritical(a.unit, attacker.Weapon(am), kWeaponSourceAll) +
                PilotStat(a, 4, attackerAilments) - PilotStat(d, 4, defenderAilments);
    if (HasCriticalBoost(a.unit)) v += 30;
    v += PositiveSkillTerm(a);
    v -= PositiveSkillTerm(d);
    int32_t value = ClampToInt32(v);
    if (!IsActivePlayer(a)) value /= 4;
    // At least 1, so a far weaker attacker keeps a one percent chance.
    int32_t chance = value < 1 ? 1 : value;
    // Set after the quartering, so the full 100 holds for non-player squads too.
    if (attacker.kind == 1 && SkillLevel(a, 2) != 0) chance = 100;
    if (word == 2) chance = 100;
    return RollPercent() < chance;
}

bool RollShieldDefence(const AttackStep& step, const BattleSide& attacker, int32_t am, const BattleSide& defender,
                       int32_t dm, int32_t hit, const uint32_t* attackerAilments, const uint32_t* defenderAilments) {
    const int32_t word = step.Word(kOverrideShield);
    if (word == 1) return true;
    if (word == 3) return false;
    const AttackUnit a = MemberOf(attacker, am);
    const AttackUnit d = MemberOf(defender, dm);
    // Override word 2 does not get past these exits: it needs a shield bearer and a hit value
    // below 200, while word 1 needs neither.
    if (hit >= kUnstoppableHit || !BearsShield(d)) return false;
    if (AttackerOverridesDefence(step, attacker, a)) return false;
    const int32_t g = ClampToInt32(int64_t{PilotStat(d, 4, defenderAilments)} - PilotStat(a, 4, attackerAilments) -
                                   PositiveSkillTerm(a) + PositiveSkillTerm(d));
    // Being behind costs nothing more: g = -25 gives 10 and g = 15 gives 25. For a squad that is
    // not an active player these become 2 and 6.
    int32_t chance = g < 0 ? 10 : ClampToInt32(int64_t{g} + 10);
    if (!IsActivePlayer(d)) chance /= 4;
    if (word == 2) chance = 100;
    return RollPercent() < chance;
}

bool RollDefensiveSkill(const AttackStep& step, const BattleSide& attacker, int32_t am, const BattleSide& defender,
                        int32_t dm, int32_t hit, int32_t& skillId, const uint32_t* /*attackerAilments*/,
                        const uint32_t* defenderAilments) {
    // Reset first, so every path that returns false leaves -1 for the caller.
    skillId = -1;
    const int32_t word = step.Word(kOverrideDefensiveSkill);
    const AttackUnit a = MemberOf(attacker, am);
    const AttackUnit d = MemberOf(defender, dm);
    const int32_t kind = DefensiveSkillKind(d);
    if (word == 1) {
        // The robot's own skill, or the granted row's when it has none (or a kind past the table).
        const DefensiveSkillRow* own = kind != 0 ? FindDefensiveSkillRow(kind) : nullptr;
        skillId = (own != nullptr ? *own : kDefensiveSkillRows[kGrantedDefensiveSkillKind]).skillId;
        return true;
    }
    if (word == 3 || hit >= kUnstoppableHit) return false;
    if (AttackerOverridesDefence(step, attacker, a)) return false;
    const UnitEffectParams* context = GetEffectParams(d.unit, d.tag);
    const DefensiveSkillChoice choice =
        ChooseDefensiveSkill(kind, EffectiveWill(d, defenderAilments),
                             context != nullptr ? context->GetDefensiveSkillWillCap() : 0,
                             context != nullptr && context->GetDefensiveSkillGrant() != 0);
    // Leaves without drawing a number, even when override word 2 is set.
    if (!choice.applies) return false;
    int32_t chance = ClampToInt32(int64_t{choice.chance} - PositiveSkillTerm(a) + PositiveSkillTerm(d));
    // A negative chance needs no quartering, since the roll is never below it. A chance of 30
    // becomes 7 for a squad that is not an active player.
    if (chance >= 0 && !IsActivePlayer(d)) chance /= 4;
    if (word == 2) chance = 100;
    if (RollPercent() >= chance) return false;
    skillId = choice.skillId;
    return true;
}

// Works in two passes: first the distinct rows the defender has, then those that meet the EN, Will
// and weapon conditions. Nothing is deducted from the robot; the cost is returned in the outcome.
BarrierOutcome ApplyBarrier(const AttackStep& step, const BattleSide& attacker, int32_t am, const BattleSide& defender,
                            int32_t dm, const uint32_t* defenderAilments, int32_t incoming) {
    const AttackUnit a = MemberOf(attacker, am);
    const AttackUnit d = MemberOf(defender, dm);
    if (d.unit == nullptr || d.robot == nullptr || d.robot->data == nullptr) return {0, 0, incoming, 0};
    // Candidate rows: the robot's own, then its parts' rows not yet listed.
    constexpr size_t kMaxRows = kBarrierRows.size();
    std::array<int32_t, kMaxRows> rows{};
    size_t rowCount = 0;
    // The robot's own row goes first, so it wins in ChooseBarrier when a part's row leaves the
    // same damage for the same cost.
    if (const int32_t own = OwnBarrierRow(d); FindBarrierTableRow(own) != nullptr) rows[rowCount++] = own;
    PartBonusTotals parts{};
    SumPartBonuses(d.unit, parts);
    // The capacity is checked too, so a count larger than the array does not lead to reading past
    // its end.
    for (int32_t i = 0; i < parts.barrierCount && i < kPartBarrierCapacity; ++i) {
        const int32_t row = parts.barriers[i];
        if (FindBarrierTableRow(row) == nullptr) continue;
        bool listed = false;
        // Listing a row once keeps the number of entries within the table's size, which is also
        // the size of both arrays.
        for (size_t k = 0; k < rowCount; ++k) listed = listed || rows[k] == row;
        if (!listed && rowCount < kMaxRows) rows[rowCount++] = row;
    }
    if (step.Word(kOverrideNoBarrier) == 1) return {0, 0, incoming, 0};
    // The same rule as AttackerOverridesDefence: the squad flag bypasses barriers for a main
    // attack, but not for support attacks or scripted steps.
    if (!step.scripted && SquadRuntimeFlag(a, 1) && attacker.kind != 1 && attacker.kind != 2) {
        return {0, 0, incoming, 0};
    }
    const WeaponRecord* weapon = attacker.Weapon(am);
    const BarrierAttack attack{
        .weaponKind = GetWeaponKind(a.unit, weapon),
        .weaponFlag40 = IsBeamWeapon(a.unit, weapon),
        .weaponFlag2000 = IsGravityWeapon(a.unit, weapon),
        .unrestricted = IsWeaponBarrierPenetrating(a.unit, weapon, kWeaponSourceAll),
        .attackerOwnBarrier = OwnBarrierRow(a),
    };
    const int32_t will = EffectiveWill(d, defenderAilments);
    // Counts EN the step has already used although the robot's own value still includes it: with
    // 50 EN, 40 used and a cost of 15, the row is refused.
    const int64_t enLeft = int64_t{d.robot->data->en} - step.defenderEnUsed;
    const bool halfCost = GetBarrierCostPercent(d.unit) != 100;
    std::array<BarrierCandidate, kMaxRows> candidates{};
    size_t candidateCount = 0;
    for (size_t k = 0; k < rowCount; ++k) {
        const int32_t row = rows[k];
        // The lookup cannot give null here, because rows outside the table were dropped while
        // collecting.
        const BarrierTableRow& r = *FindBarrierTableRow(row);
        // Any cost percentage other than 100 means half, rounded down, so 15 becomes 7. Scripted
        // steps pay nothing.
        const int32_t cost = step.scripted ? 0 : (halfCost ? r.enCost / 2 : r.enCost);
        if (enLeft < cost) continue;
        if (r.willNeeded != 0 && will < r.willNeeded) continue;
        if (!BarrierConditionHolds(row, attack)) continue;
        candidates[candidateCount++] = {row, cost, GetBarrierBonus(d.unit, row)};
    }
    // With no candidate left this returns the incoming damage unchanged, with row 0 and no bits.
    return ChooseBarrier(std::span(candidates.data(), candidateCount), attack, incoming, will, HeroSetting(d));
}
