// Test control of the weapon-check stand-in.
#pragma once
#include "rules/weapons/weapon_checks.h"

namespace standin {
// What every check answers (every slot -1, no flags, after a reset).
WeaponCheckResults& WeaponChecks();
void ResetWeaponChecks();
}  // namespace standin
