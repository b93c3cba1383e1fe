// The weapon values that the window queries and sort keys read of a unit's weapon slot (slot 0..20 of its weapon
// table). The rules own the values (power with upgrades and effects, the weapon traits); the data layer reads them
// through these names. Every function answers 0 / false for a null unit, a unit without weapon table or an empty slot.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

// The weapon's power for the given unit; mask 63 selects every bonus source.
int32_t GetWeaponPower(const vela::mt::Coordinator* unit, int32_t slot, int32_t mask);
bool IsComboWeapon(const vela::mt::Coordinator* unit, int32_t slot);
bool IsMapWeapon(const vela::mt::Coordinator* unit, int32_t slot);
// The weapon's special effect (an ailment or another added effect), 0 none.
int32_t GetWeaponSpecialEffect(const vela::mt::Coordinator* unit, int32_t slot);
// Usable after moving (attribute 0x20) and beam (attribute 0x40).
bool IsWeaponFlag20(const vela::mt::Coordinator* unit, int32_t slot, int32_t mask);
bool IsWeaponFlag40(const vela::mt::Coordinator* unit, int32_t slot, int32_t mask);
// Gravity (attribute 0x2000) and counter (attribute 0x1000).
bool IsWeaponFlag2000(const vela::mt::Coordinator* unit, int32_t slot, int32_t mask);
bool IsWeaponFlag1000(const vela::mt::Coordinator* unit, int32_t slot, int32_t mask);
