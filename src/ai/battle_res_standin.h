// Test controls of the simulated-attack stand-in.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

struct WeaponRecord;
namespace vela::mt {
class Coordinator;
}

namespace standin {

struct BattleResState {
    // The weapons with which TestAttack answers 1.
    std::vector<const WeaponRecord*> attackableWeapons;
    // What SimulateWith estimates for every attack, unless the target has its own estimate.
    int32_t damage = 0;
    std::vector<std::pair<vela::mt::Coordinator*, int32_t>> damageFor;
    // Targets the estimate is asked for, in order.
    std::vector<vela::mt::Coordinator*> simulatedTargets;
};

BattleResState& BattleRes();
void ResetBattleRes();

}  // namespace standin
