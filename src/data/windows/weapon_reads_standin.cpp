// Stand-in: the weapon record's stored values (base power, attribute bits, map-weapon kind); no upgrades, effects
// or special effects.
#include "data/windows/weapon_reads.h"

#include "data/coordinator.h"

namespace {

// The gate for the slot lookups here: the range is checked before the table is indexed, so slot -1
// or kWeaponSlotCount gives null instead of a read outside the array.
const WeaponRecord* SlotWeapon(const vela::mt::Coordinator* unit, int32_t slot) {
    if (unit == nullptr || slot < 0 || slot >= kWeaponSlotCount) return nullptr;
    const WeaponTable* table = unit->GetWeaponTable();
    return table != nullptr ? table->weapons[slot] : nullptr;
}

// One set bit is enough: attributes 0x60 pass for 0x20 and for 0x40 but fail for 0x10.
bool HasAttribute(const vela::mt::Coordinator* unit, int32_t slot, uint32_t bit) {
    const WeaponRecord* weapon = SlotWeapon(unit, slot);
    return weapon != nullptr && (weapon->attributes & bit) != 0;
}

}  // namespace

// The mask is ignored, so each mask value gives the same stored power.
int32_t GetWeaponPower(const vela::mt::Coordinator* unit, int32_t slot, int32_t) {
    const WeaponRecord* weapon = SlotWeapon(unit, slot);
    return weapon != nullptr ? weapon->basePower : 0;
}

bool IsComboWeapon(const vela::mt::Coordinator* unit, int32_t slot) { return HasAttribute(unit, slot, 0x10); }

bool IsMapWeapon(const vela::mt::Coordinator* unit, int32_t slot) {
    const WeaponRecord* weapon = SlotWeapon(unit, slot);
    // Each non-zero kind counts as a map weapon; an empty slot does not.
    return weapon != nullptr && weapon->mapWeaponKind != 0;
}

// Neither argument is looked at, so a null unit or an out-of-range slot also gets 0.
int32_t GetWeaponSpecialEffect(const vela::mt::Coordinator*, int32_t) { return 0; }

bool IsWeaponFlag20(const vela::mt::Coordinator* unit, int32_t slot, int32_t) { return HasAttribute(unit, slot, 0x20); }
bool IsWeaponFlag40(const vela::mt::Coordinator* unit, int32_t slot, int32_t) { return HasAttribute(unit, slot, 0x40); }
bool IsWeaponFlag2000(const vela::mt::Coordinator* unit, int32_t slot, int32_t) {
    return HasAttribute(unit, slot, 0x2000);
}
bool IsWeaponFlag1000(const vela::mt::Coordinator* unit, int32_t slot, int32_t) {
    return HasAttribute(unit, slot, 0x1000);
}
