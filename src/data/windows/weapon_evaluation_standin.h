// Test control of the weapon-evaluation stand-in.
#pragma once
#include <vector>

#include "data/windows/weapon_evaluation.h"

namespace standin {

// The rows every evaluation reports (at most five are copied; none after ClearWeaponEvaluationRows).
void SetWeaponEvaluationRows(const std::vector<WeaponEvaluationRow>& rows);
void ClearWeaponEvaluationRows();

}  // namespace standin
