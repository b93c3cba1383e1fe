// Stand-in: the per-slot weapon checks against a target are not built; every slot answers what a test set, and no
// weapon can be used after a reset.
#include "rules/weapons/weapon_checks.h"
#include "rules/weapons/weapon_checks_standin.h"

namespace {
WeaponCheckResults g_standInWeaponChecks{};
}  // namespace

WeaponCheckResults& standin::WeaponChecks() { return g_standInWeaponChecks; }
void standin::ResetWeaponChecks() { g_standInWeaponChecks = WeaponCheckResults{}; }

void CheckWeaponsAgainstSquad(vela::mt::Coordinator*, rask::mt::TagDun*, rask::mt::TagDun*, WeaponCheckResults& out) {
    out = g_standInWeaponChecks;
}
