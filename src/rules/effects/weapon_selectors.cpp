/*
 * Tests single fields or attribute bits of a weapon record. The two map-weapon tests are opposites
 * for a present weapon, yet both are false for a missing one, so neither replaces the other's
 * negation.
 */
#include "rules/effects/weapon_selectors.h"

#include "data/records/master_rows.h"

bool WeaponSelectorByte32One(const WeaponRecord* weapon) { return weapon != nullptr && weapon->requirementKind == 1; }

bool WeaponSelectorNotMapWeapon(const WeaponRecord* weapon) { return weapon != nullptr && weapon->mapWeaponKind == 0; }

bool WeaponSelectorMapWeapon(const WeaponRecord* weapon) { return weapon != nullptr && weapon->mapWeaponKind != 0; }

// The first call also does the null check, so it must stay ahead of the range reads. A maxRange of
// 1 passes with rangeBonus 1 and fails with 0.
bool WeaponSelectorLongRange(const WeaponRecord* weapon, int32_t rangeBonus) {
    return WeaponSelectorNotMapWeapon(weapon) && (weapon->maxRange > 1 || rangeBonus > 0);
}

bool WeaponSelectorKind0(const WeaponRecord* weapon) { return weapon != nullptr && weapon->weaponKind == 0; }

bool WeaponSelectorKind1(const WeaponRecord* weapon) { return weapon != nullptr && weapon->weaponKind == 1; }

// 0x2040 is 0x2000 + 0x40, so either bit alone fails the test.
bool WeaponSelectorNoFlag40Or2000(const WeaponRecord* weapon) {
    return weapon != nullptr && (weapon->attributes & 0x2040u) == 0;
}

bool WeaponSelectorFlag40(const WeaponRecord* weapon) { return weapon != nullptr && (weapon->attributes & 0x40u) != 0; }

bool WeaponSelectorFlag2000(const WeaponRecord* weapon) {
    return weapon != nullptr && (weapon->attributes & 0x2000u) != 0;
}

bool IsWeaponSlotIndex(int32_t slot) { return static_cast<uint32_t>(slot) <= 20u; }
