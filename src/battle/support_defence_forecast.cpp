// A support defence tried out on the simulation preparation state: the state is set up as the live battle would be
// with the candidate as the selected support defender, and the attack that the support defender takes is worked
// out with every hit forced and criticals forbidden or forced.
#include <algorithm>

#include "battle/battle_forecast.h"
#include "battle/battle_prep.h"
#include "battle/formulas/attack_damage.h"
#include "battle/formulas/attack_participant.h"
#include "battle/formulas/attack_rolls.h"
#include "data/squads/tag_dun.h"
#include "rules/robots/robot_values.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/squads/squad_phases.h"
#include "rules/weapons/weapon_values.h"

namespace {

using rask::mt::TagDun;

constexpr int32_t kOverrideHit = 0;
constexpr int32_t kOverrideHitSure = 1;  // a hit chance of 100
constexpr int32_t kSpiritSpare = 20;     // the attacker leaves its target alive
constexpr int32_t kSparedHp = 10;

// The attack of the prepared attacker on the selected support defender.
SupportDefenceForecast TryAttackOnSupportDefender(const BattlePrepData& d, int32_t critical) {
    SupportDefenceForecast out{false, false, 0, 0};
    const uint32_t kind = BattleKindOf(d.kindWord);
    // Special and map-weapon battles never use support defence; an attacker without weapon does not attack.
    if (kind == kBattleKindSpecial || kind == kBattleKindMapWeapon || kind == kBattleKindUnset) return out;
    if (d.attacker.units[0] == nullptr || d.selectedSupportDefender < 0) return out;
    const BattleSide& target = d.supportDefenders[d.selectedSupportDefender];
    const int32_t member = d.supportDefenderMembers[d.selectedSupportDefender];
    if (target.Participant(member) == nullptr) return out;
    // The attacker must be able to attack: Will for the weapon, and EN for its cost (a kind-2 weapon costs none).
    vela::mt::Coordinator* unit = d.attacker.units[0];
    const WeaponRecord* weapon = d.attacker.weapons[0];
    if (EffectiveWill(MemberOf(d.attacker, 0), nullptr) < GetWeaponRequiredWill(unit, weapon)) return out;
    if (GetWeaponKind(unit, weapon) != 2) {
        const int32_t cost = GetWeaponEnCostB(unit, weapon, kWeaponSourceAll);
        if (cost != 0 && GetEn(unit) < cost) return out;
    }

    BattleScriptOverride row;
    row.words[kOverrideHit] = kOverrideHitSure;
    row.words[kOverrideCritical] = critical;
    AttackStep step;
    step.overrides = &row;
    const HitChancePair hit{100, 100};
    int32_t skillId = -1;
    const bool negated = RollDefensiveSkill(step, d.attacker, 0, target, member, hit.value, skillId, nullptr, nullptr);
    const DamageRecord record = ComputeDamage(step, d.attacker, 0, target, member, hit,
                                              negated ? kDefensiveSkillNegated : 0, skillId, nullptr, nullptr);
    out.hit = (record.bits & (kDamageBitDefensiveSkill | kDamageBitNegated)) == 0;
    out.damage = out.hit ? record.damage : 0;
    out.enSpent = record.barrierEn;
    if (!out.hit) return out;

    const vela::mt::Coordinator* victimUnit = target.Participant(member);
    const int32_t remaining = std::min(GetMaxHp(victimUnit), GetHp(victimUnit));
    if (out.damage < remaining) return out;
    const AttackUnit actor = MemberOf(d.attacker, 0);
    const AttackUnit victim = MemberOf(target, member);
    if (TestSpiritFlag(CrewSpiritWord(actor), kSpiritSpare) && PilotStat(actor, 4, nullptr) > PilotStat(victim, 4, nullptr)) {
        out.damage = std::max(remaining - kSparedHp, 0);
        return out;
    }
    out.destroyed = true;
    return out;
}

}  // namespace

SupportDefenceForecast ForecastSupportDefence(TagDun* attacker, int32_t action, int32_t slot, int32_t option,
                                              TagDun* defended, int32_t unitSlot, TagDun* candidate,
                                              int32_t sequence) {
    BattlePrepState& simulation = GetSimulationBattlePrepState();
    simulation.Reset(kBattlePrepAllParts);
    SupportDefenceForecast out{false, false, 0, 0};
    if (attacker != nullptr && defended != nullptr && candidate != nullptr && candidate->Unit() != nullptr) {
        simulation.SetAttacker(attacker, option, 0);
        simulation.SelectWeapon(slot);
        simulation.SetOptionFlag(action == static_cast<int32_t>(kBattleKindFormation) ? 1 : 0);
        simulation.SetDefender(defended);
        simulation.SetSelectedIndex(unitSlot);
        simulation.SetDefenderSupportSlotCount(1);
        simulation.AddSupportDefender(candidate, IndexOfUnit(candidate, candidate->Unit()));
        simulation.SelectDefenderSupport(0);
        out = TryAttackOnSupportDefender(simulation.Data(), sequence);
    }
    simulation.Reset(kBattlePrepAllParts);
    return out;
}
