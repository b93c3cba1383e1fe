// The weapon tests behind the negative weapon selectors of per-weapon effect records (kWeaponSelect*): which of a
// robot's weapons a record such as "all beam weapons" reaches. Each is false for a missing weapon.
#pragma once
#include <cstdint>

struct WeaponRecord;

bool WeaponSelectorByte32One(const WeaponRecord* weapon);     // -2: requirement kind 1
bool WeaponSelectorNotMapWeapon(const WeaponRecord* weapon);  // -3
bool WeaponSelectorMapWeapon(const WeaponRecord* weapon);
// -4: not a map weapon, and a maximum range above 1 or a range bonus above 0.
bool WeaponSelectorLongRange(const WeaponRecord* weapon, int32_t rangeBonus);
bool WeaponSelectorKind0(const WeaponRecord* weapon);            // -5
bool WeaponSelectorKind1(const WeaponRecord* weapon);            // -6
bool WeaponSelectorNoFlag40Or2000(const WeaponRecord* weapon);  // -10
bool WeaponSelectorFlag40(const WeaponRecord* weapon);          // -11
bool WeaponSelectorFlag2000(const WeaponRecord* weapon);        // -12
// A weapon slot index 0..20 (a negative index reads as a large unsigned value).
bool IsWeaponSlotIndex(int32_t slot);
