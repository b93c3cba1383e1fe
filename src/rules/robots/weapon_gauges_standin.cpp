// Stand-in: a full gauge is 36 x the base ammunition (no ammunition bonus yet); there are no linked units.
#include "rules/robots/weapon_gauges.h"

#include "rules/rule_calls_standin.h"

void RefillWeaponGauges(vela::mt::Coordinator* unit) {
    standin::NoteRuleCall("RefillWeaponGauges");
    WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    if (table == nullptr) return;
    for (int slot = 0; slot < kWeaponSlotCount; ++slot) {
        const WeaponRecord* weapon = table->weapons[slot];
        if (weapon == nullptr || table->gauges[slot] == nullptr) continue;
        if (weapon->basePower == 0 || weapon->baseAmmo == 0) continue;
        *table->gauges[slot] = static_cast<uint16_t>(36 * weapon->baseAmmo);
    }
}

void RefillLinkedWeaponGauges(vela::mt::Coordinator* unit, bool) { RefillWeaponGauges(unit); }
