// Test control of the map-weapon target rows' stand-in.
#pragma once
#include <vector>

#include "battle/battle_evaluation.h"

namespace standin {

// The units the map-weapon rows hold, in row order (at most four are used; none after a reset).
void SetMapWeaponTargetRows(const std::vector<vela::mt::Coordinator*>& units);
void ResetBattleEvaluation();

}  // namespace standin
