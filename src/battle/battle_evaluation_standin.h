// Test controls of the battle-evaluation stand-in.
#pragma once
#include <cstdint>
#include <vector>

#include "battle/battle_evaluation.h"

namespace standin {

// What the evaluations answer (0 after a reset).
void SetSquadBattleValue(int32_t value);
void SetUnitAttackValue(int32_t value);
// The units the map-weapon rows hold, in row order (at most four are used; none after a reset).
void SetMapWeaponTargetRows(const std::vector<vela::mt::Coordinator*>& units);

// The arguments of the last squad-battle evaluation, and the number of evaluations since the reset.
struct SquadBattleCall {
    rask::mt::TagDun* attackerTag = nullptr;
    vela::mt::Coordinator* attacker = nullptr;
    RobotObject* robot = nullptr;
    const WeaponRecord* weapon = nullptr;
    rask::mt::TagDun* defenderTag = nullptr;
    vela::mt::Coordinator* defender = nullptr;
    RobotObject* defenderRobot = nullptr;
    int32_t mode = -1;
};
const SquadBattleCall& LastSquadBattle();
int32_t SquadBattleCount();
int32_t UnitAttackCount();

void ResetBattleEvaluation();

}  // namespace standin
