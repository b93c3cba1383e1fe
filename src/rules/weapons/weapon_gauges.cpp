// Refilling the ammunition gauges of a unit and of the units linked to it.
#include <array>

#include "rules/robots/unit_links.h"
#include "rules/robots/weapon_gauges.h"
#include "rules/weapons/weapon_values.h"

using vela::mt::Coordinator;

namespace {

// Calls visit(weapon, gauge) for every slot holding a weapon with power, base ammunition and a gauge; a visit that
// answers true ends the walk and the answer.
template <class Visit>
bool ForEachAmmoWeapon(Coordinator* unit, Visit&& visit) {
    WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    if (table == nullptr) return false;
    for (int slot = 0; slot < kWeaponSlotCount; ++slot) {
        const WeaponRecord* weapon = table->weapons[slot];
        if (weapon == nullptr || table->gauges[slot] == nullptr) continue;
        if (weapon->basePower == 0 || weapon->baseAmmo == 0) continue;
        if (visit(weapon, *table->gauges[slot])) return true;
    }
    return false;
}

// The unit and its linked units of kinds 1, 2, 7 and 12; with `all`, kind 4 too.
template <class Visit>
bool ForEachLinkedUnit(Coordinator* unit, bool all, Visit&& visit) {
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> entries{};
    const int32_t count =
        vela::mt::CollectLinkedUnits(unit, entries, all ? kLinkMaskGaugesAll : kLinkMaskGauges, 0);
    for (int32_t i = 0; i < count; ++i) {
        if (visit(entries[static_cast<size_t>(i)].unit)) return true;
    }
    return false;
}

}  // namespace

void RefillWeaponGauges(Coordinator* unit) {
    ForEachAmmoWeapon(unit, [unit](const WeaponRecord* weapon, uint16_t& gauge) {
        RefillWeaponGauge(unit, weapon, gauge);
        return false;
    });
}

void RefillLinkedWeaponGauges(Coordinator* unit, bool flag) {
    if (unit == nullptr) return;
    ForEachLinkedUnit(unit, flag, [](Coordinator* member) {
        RefillWeaponGauges(member);
        return false;
    });
}

bool NeedsAmmoRefill(Coordinator* unit) {
    if (unit == nullptr) return false;
    return ForEachLinkedUnit(unit, false, [](Coordinator* member) {
        return ForEachAmmoWeapon(member, [member](const WeaponRecord* weapon, uint16_t& gauge) {
            return GetRemainingShots(member, weapon, gauge) < GetWeaponAmmo(member, weapon, false);
        });
    });
}
