// Stand-in: the weapons are the non-empty slots of the unit's weapon table, in slot order.
#include "data/roster/weapon_servicer.h"

#include "data/coordinator.h"

namespace vela::mt {

bool WeaponServicer::CollectWeapons(std::vector<const WeaponRecord*>& out) const {
    out.clear();
    const WeaponTable* table = unit_ != nullptr ? unit_->GetWeaponTable() : nullptr;
    if (table == nullptr) return false;
    for (const WeaponRecord* weapon : table->weapons) {
        if (weapon != nullptr) out.push_back(weapon);
    }
    return !out.empty();
}

}  // namespace vela::mt
