// The evaluations the AI and the windows ask of the battle calculation. A unit's attack is calculated on the
// simulation pair (the live preparation state and result record are never touched): the defender gives no response
// and the attack is forced to hit without critical, shield or defensive skill, so the value is the damage the attack
// deals. The weapon's rows against a target are the attack's support attackers as the unit rules list them.
#include "data/providers/battle_evaluation.h"

#include <cstdint>

#include "battle/calc/battle_calc.h"
#include "battle/prep/battle_prep.h"
#include "data/squads/tag_dun.h"
#include "data/windows/weapon_evaluation.h"
#include "rules/squads/squad_phases.h"
#include "rules/weapons/weapon_usability.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr int32_t kImpossibleAttack = -1;

// The weapon's slot in the robot's table; -1 when the robot does not carry it.
int32_t SlotOfWeapon(const RobotObject* robot, const WeaponRecord* weapon) {
    if (robot == nullptr || robot->weapons == nullptr || weapon == nullptr) return -1;
    for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
        if (robot->weapons->weapons[slot] == weapon) return slot;
    }
    return -1;
}

// The damage of the attack calculated on the simulation pair; -1 when it cannot be made.
int32_t SimulateAttack(TagDun* attackerTag, Coordinator* attacker, RobotObject* robot, const WeaponRecord* weapon,
                       TagDun* defenderTag, Coordinator* defender, RobotObject* defenderRobot) {
    if (attackerTag == nullptr || attacker == nullptr || defenderTag == nullptr || defender == nullptr) {
        return kImpossibleAttack;
    }
    if (attackerTag->Unit() != attacker || attacker->robot != robot || defender->robot != defenderRobot) {
        return kImpossibleAttack;
    }
    const int32_t slot = SlotOfWeapon(robot, weapon);
    const int32_t member = IndexOfUnit(defenderTag, defender);
    if (slot < 0 || member < 0) return kImpossibleAttack;

    BattlePrepState& simulation = GetSimulationBattlePrepState();
    simulation.Reset(kBattlePrepAllParts);
    simulation.SetAttacker(attackerTag, 0, 0);
    simulation.SelectWeapon(slot);
    simulation.SetDefender(defenderTag);
    simulation.SetSelectedIndex(member);
    BattleOverrides overrides;
    ResetBattleOverrides(overrides);
    for (BattleScriptOverride& row : overrides.rows) {
        row.words[0] = 1;                       // hit
        row.words[kOverrideDefensiveSkill] = 3;  // never
        row.words[kOverrideShield] = 3;
        row.words[kOverrideCritical] = 3;
    }
    BattleCalc& calc = GetSimulationBattleCalc();
    calc.ResolveExchange(&overrides, 0, 0);
    int32_t damage = kImpossibleAttack;
    const BattleResultRecord& r = calc.Result();
    for (int32_t i = 0; i < r.exchangeCount; ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        if (entry.actorCount == 0 || entry.actor->role != kRoleAttacker || entry.resultCount == 0) continue;
        if ((entry.result[0] & kResultCannotAct) == 0 && entry.targetCount > 0) damage = entry.target->damage;
    }
    simulation.Reset(kBattlePrepAllParts);
    return damage;
}

}  // namespace

int32_t EvaluateSquadBattle(TagDun* attackerTag, Coordinator* attacker, RobotObject* robot, const WeaponRecord* weapon,
                            TagDun* defenderTag, Coordinator* defender, RobotObject* defenderRobot, int32_t) {
    const int32_t damage = SimulateAttack(attackerTag, attacker, robot, weapon, defenderTag, defender, defenderRobot);
    return damage < 0 ? 0 : damage;
}

int32_t EvaluateUnitAttack(Coordinator* unit, RobotObject* robot, const WeaponRecord* weapon, Coordinator* target,
                           RobotObject* targetRobot, int32_t) {
    if (unit == nullptr || target == nullptr) return kImpossibleAttack;
    return SimulateAttack(unit->owner, unit, robot, weapon, target->owner, target, targetRobot);
}

int32_t EvaluateWeaponOnTarget(TagDun* tag, int32_t weaponSlot, TagDun* target, int32_t targetSlot, int32_t,
                               std::span<WeaponEvaluationRow, kWeaponEvaluationRowCount> rows) {
    for (WeaponEvaluationRow& row : rows) row = WeaponEvaluationRow{};
    std::array<FollowUpRecord, kFollowUpRecords> records{};
    const int32_t count = EvaluateSupportAttacks(tag, weaponSlot, target, targetSlot, records);
    int32_t filled = 0;
    for (int32_t i = 0; i < count && i < kFollowUpRecords && filled < kWeaponEvaluationRowCount; ++i) {
        const FollowUpRecord& record = records[static_cast<size_t>(i)];
        if (record.tag == nullptr) continue;
        rows[static_cast<size_t>(filled++)] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(record.tag)),
                                                record.chosenSlot, record.expectedDamage};
    }
    return filled;
}

int32_t ComputeMapWeaponTargetRows(TagDun*, TagDun*, int32_t, std::span<Coordinator*, kMapWeaponTargetRows>) {
    return 0;
}
