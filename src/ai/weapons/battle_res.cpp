/*
 * Holds one hypothetical attack and turns it into a damage number, so weapons can be compared
 * without a fight. A caller fills the five references through Set, SetAttacker or the public
 * fields; Simulate then hands them to SimulateWith, which asks ForecastDamage. CanDestroy swaps in
 * a weapon and a target robot and compares the result with HP. The object is one shared instance,
 * so references stay until someone overwrites them.
 */
#include "ai/weapons/battle_res.h"

#include "rules/providers/battle_forecast.h"
#include "data/coordinator.h"
#include "data/heap_singleton.h"
#include "data/roster/robot_servicer.h"

namespace {

// The battle calculation's normal form without support or counter adjustment, the defender not defending.
constexpr int32_t kPlainForecast = 2;

}  // namespace

CBattleRes* CBattleRes::Instance() {
    return HeapSingleton<CBattleRes>::Exists() ? HeapSingleton<CBattleRes>::Get() : nullptr;
}
void CBattleRes::DestroyInstance() { HeapSingleton<CBattleRes>::Destroy(); }
CBattleRes* GetCBattleRes() { return HeapSingleton<CBattleRes>::Get(); }
void ReleaseCBattleRes() { CBattleRes::DestroyInstance(); }

void CBattleRes::Reset() {
    Set(nullptr, nullptr, nullptr, nullptr, nullptr);
    score = 0;
}

// The score is left alone, so after Set it still belongs to the previous simulation until Simulate
// runs.
void CBattleRes::Set(vela::mt::Coordinator* attackerUnit, RobotObject* attackerRobotObject,
                     const WeaponRecord* weaponRecord, vela::mt::Coordinator* targetUnit,
                     RobotObject* targetRobotObject) {
    attacker = attackerUnit;
    attackerRobot = attackerRobotObject;
    weapon = weaponRecord;
    target = targetUnit;
    targetRobot = targetRobotObject;
}

bool CBattleRes::SetAttacker(vela::mt::Coordinator* unit) {
    attacker = unit;
    attackerRobot = unit != nullptr ? unit->robot : nullptr;
    return attacker != nullptr && attackerRobot != nullptr;
}

bool CBattleRes::IsComplete() const {
    return attacker != nullptr && attackerRobot != nullptr && weapon != nullptr && target != nullptr &&
           targetRobot != nullptr;
}

int32_t CBattleRes::SimulateWith(vela::mt::Coordinator* attackerUnit, RobotObject* attackerRobotObject,
                                 const WeaponRecord* weaponRecord, vela::mt::Coordinator* targetUnit,
                                 RobotObject* targetRobotObject) {
    if (attackerUnit == nullptr || attackerRobotObject == nullptr || weaponRecord == nullptr ||
        targetUnit == nullptr || targetRobotObject == nullptr) {
        return 0;
    }
    return ForecastDamage(attackerUnit->owner, attackerUnit, attackerRobotObject, weaponRecord, targetUnit->owner,
                          targetUnit, targetRobotObject, kPlainForecast, 0);
}

int32_t CBattleRes::Simulate() {
    if (!IsComplete()) return 0;
    score = SimulateWith(attacker, attackerRobot, weapon, target, targetRobot);
    return score;
}

// Attacker and target must be set beforehand: the estimate uses the stored target while HP is read
// from targetUnit, so both have to be the same unit. Reaching HP exactly is enough: 3000 against
// HP 3000 is true, 2999 is false.
bool CBattleRes::CanDestroy(vela::mt::Coordinator* targetUnit, const WeaponRecord* weaponRecord) {
    if (targetUnit == nullptr || weaponRecord == nullptr || targetUnit->robot == nullptr) return false;
    weapon = weaponRecord;
    targetRobot = targetUnit->robot;
    const int32_t hp = vela::mt::RobotServicer(targetUnit).GetHp();
    const int32_t estimate = IsComplete() ? Simulate() : 0;
    return estimate >= hp;
}
