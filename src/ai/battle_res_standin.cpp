// Stand-in: no attack simulation. TestAttack answers 1 for the weapons a test lists; every estimate is the damage a
// test sets for the target, else its one damage for all (0 by default).
#include "ai/battle_res.h"
#include "ai/battle_res_standin.h"

#include "data/coordinator.h"
#include "data/heap_singleton.h"

#include <algorithm>

namespace standin {

BattleResState& BattleRes() {
    static BattleResState state;
    return state;
}

void ResetBattleRes() { BattleRes() = BattleResState{}; }

}  // namespace standin

CBattleRes* CBattleRes::Instance() {
    return HeapSingleton<CBattleRes>::Exists() ? HeapSingleton<CBattleRes>::Get() : nullptr;
}
void CBattleRes::DestroyInstance() { HeapSingleton<CBattleRes>::Destroy(); }
CBattleRes* GetCBattleRes() { return HeapSingleton<CBattleRes>::Get(); }

void CBattleRes::Reset() {
    attacker = target = nullptr;
    attackerRobot = targetRobot = nullptr;
    weapon = nullptr;
    score = 0;
}

bool CBattleRes::SetAttacker(vela::mt::Coordinator* unit) {
    attacker = unit;
    attackerRobot = unit != nullptr ? unit->robot : nullptr;
    return attacker != nullptr && attackerRobot != nullptr;
}

int32_t CBattleRes::TestAttack(vela::mt::Coordinator*, const WeaponRecord* tested) {
    const auto& weapons = standin::BattleRes().attackableWeapons;
    return std::find(weapons.begin(), weapons.end(), tested) != weapons.end() ? 1 : 0;
}

int32_t CBattleRes::SimulateWith(vela::mt::Coordinator*, RobotObject*, const WeaponRecord*,
                                 vela::mt::Coordinator* simulatedTarget, RobotObject*) {
    standin::BattleResState& s = standin::BattleRes();
    s.simulatedTargets.push_back(simulatedTarget);
    for (const auto& [unit, damage] : s.damageFor) {
        if (unit == simulatedTarget) return damage;
    }
    return s.damage;
}
