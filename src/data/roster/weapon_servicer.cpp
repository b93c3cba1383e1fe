#include "data/roster/weapon_servicer.h"

#include "data/coordinator.h"

namespace vela::mt {

ServicerBaseOfRPW* WeaponServicer::AttachWeapons(Coordinator* unit) {
    if (unit == nullptr || unit->GetWeaponTable() == nullptr) return nullptr;
    unit_ = unit;
    return AreWeaponsValid(unit) ? this : nullptr;
}

bool WeaponServicer::CollectWeapons(std::vector<const WeaponRecord*>& out) const {
    out.clear();
    const WeaponTable* table = unit_ != nullptr ? unit_->GetWeaponTable() : nullptr;
    if (table == nullptr) return false;
    for (const WeaponRecord* weapon : table->weapons) {
        if (weapon != nullptr) out.push_back(weapon);
    }
    return !out.empty();
}

WeaponRecord* WeaponServicer::GetWeapon(int32_t index) const {
    if (index < 0 || index >= kWeaponSlotCount || !AreWeaponsValid(unit_)) return nullptr;
    return unit_->GetWeaponTable()->weapons[index];
}

bool WeaponServicer::GetWeaponRange(WeaponRecord* const** begin, WeaponRecord* const** end) const {
    if (begin == nullptr || end == nullptr || !AreWeaponsValid(unit_)) return false;
    const WeaponTable* table = unit_->GetWeaponTable();
    *begin = table->weapons;
    *end = table->weapons + kWeaponSlotCount;
    return true;
}

uint8_t WeaponServicer::GetMapWeaponKind(const WeaponRecord* weapon) const {
    return weapon != nullptr ? weapon->mapWeaponKind : uint8_t{0};
}

int32_t WeaponServicer::GetSlotId(const WeaponRecord* weapon) const {
    return weapon != nullptr ? weapon->slotNumber : -1;
}

bool WeaponServicer::IsWeaponFlag1(const WeaponRecord* weapon) const {
    return weapon != nullptr && (weapon->attributes >> 1 & 1) != 0;
}

bool WeaponServicer::IsAttackWeapon(const WeaponRecord* weapon) const {
    return weapon != nullptr && static_cast<int16_t>(weapon->basePower) > 0;
}

uint8_t WeaponServicer::GetMark(const WeaponRecord* weapon) const {
    return weapon != nullptr ? weapon->enemiesOnly : uint8_t{0};
}

bool WeaponServicer::SetMark(WeaponRecord* weapon, uint8_t value) const {
    if (weapon == nullptr) return false;
    weapon->enemiesOnly = value;
    return true;
}

}  // namespace vela::mt
