/*
 * Answers weapon questions in two ways: plain fields are read straight from the weapon record,
 * while costs, ranges, power and ammo come from the global unit rules, which also need the unit.
 * Access by index or range demands a valid table, but CollectWeapons and GetPowerIfOwn need only a
 * table. Missing units or weapons give 0, false, null or -1, so calls can be chained without
 * checks in between.
 */
#include "data/roster/weapon_servicer.h"

#include "data/coordinator.h"
#include "data/unit_rules.h"

namespace vela::mt {

// A unit without a weapon table leaves the old unit attached, but one whose table fails the
// validity test is stored although the answer is null. A null result therefore does not mean that
// the unit is unchanged.
ServicerBaseOfRPW* WeaponServicer::AttachWeapons(Coordinator* unit) {
    if (unit == nullptr || unit->GetWeaponTable() == nullptr) return nullptr;
    unit_ = unit;
    return AreWeaponsValid(unit) ? this : nullptr;
}

// Empty slots are skipped, so positions in `out` are not slot indexes: with slots 0 and 2 filled,
// out[1] is the weapon of slot 2. The pointers still belong to the table.
bool WeaponServicer::CollectWeapons(std::vector<const WeaponRecord*>& out) const {
    out.clear();
    const WeaponTable* table = unit_ != nullptr ? unit_->GetWeaponTable() : nullptr;
    if (table == nullptr) return false;
    for (const WeaponRecord* weapon : table->weapons) {
        if (weapon != nullptr) out.push_back(weapon);
    }
    return !out.empty();
}

// Null can also mean an empty slot in a valid table.
WeaponRecord* WeaponServicer::GetWeapon(int32_t index) const {
    if (index < 0 || index >= kWeaponSlotCount || !AreWeaponsValid(unit_)) return nullptr;
    return unit_->GetWeaponTable()->weapons[index];
}

// The range covers empty slots too, so callers must skip null entries. On false neither output is
// written.
bool WeaponServicer::GetWeaponRange(WeaponRecord* const** begin, WeaponRecord* const** end) const {
    if (begin == nullptr || end == nullptr || !AreWeaponsValid(unit_)) return false;
    const WeaponTable* table = unit_->GetWeaponTable();
    *begin = table->weapons;
    *end = table->weapons + kWeaponSlotCount;
    return true;
}

namespace {
constexpr uint32_t kAllSources = 63;
// Keeps the low 16 bits as an unsigned number: 65537 becomes 1 and -1 becomes 65535, so the
// results are never negative.
int32_t Low16(int32_t value) { return static_cast<uint16_t>(value); }
}  // namespace

int32_t WeaponServicer::GetEnCost(const WeaponRecord* weapon) const {
    if (unit_ == nullptr || weapon == nullptr) return 0;
    return Low16(::GetWeaponEnCost(unit_, weapon, kAllSources));
}

bool WeaponServicer::HasEnCost(const WeaponRecord* weapon) const { return GetEnCost(weapon) != 0; }

int32_t WeaponServicer::GetMaxRange(const WeaponRecord* weapon) const {
    if (unit_ == nullptr || weapon == nullptr) return 0;
    return Low16(::GetWeaponMaxRange(unit_, weapon, kAllSources));
}

int32_t WeaponServicer::GetMinRange(const WeaponRecord* weapon) const {
    if (unit_ == nullptr || weapon == nullptr) return 0;
    return Low16(::GetWeaponMinRange(unit_, weapon, kAllSources));
}

int32_t WeaponServicer::GetPowerIfOwn(const WeaponRecord* weapon) const {
    const WeaponTable* table = unit_ != nullptr ? unit_->GetWeaponTable() : nullptr;
    // The null test matters beyond the rule call: a null weapon would otherwise match the first
    // empty slot in the loop.
    if (table == nullptr || weapon == nullptr) return 0;
    for (const WeaponRecord* own : table->weapons) {
        // Ownership is decided by address, so a copy of one of the unit's records gives 0.
        if (own == weapon) return Low16(::GetWeaponPower(unit_, weapon, kAllSources));
    }
    return 0;
}

// False also covers a missing unit or weapon, so it does not prove that the weapon counts ammo.
bool WeaponServicer::HasNoAmmoCount(const WeaponRecord* weapon) const {
    if (unit_ == nullptr || weapon == nullptr) return false;
    return Low16(::GetWeaponAmmo(unit_, weapon, false)) == 0;
}

bool WeaponServicer::HasSpecialEffect(const WeaponRecord* weapon) const {
    return unit_ != nullptr && weapon != nullptr && ::GetWeaponSpecialEffect(unit_, weapon) != 0;
}

bool WeaponServicer::IsUsableAfterMove(const WeaponRecord* weapon) const {
    return unit_ != nullptr && weapon != nullptr && ::IsWeaponUsableAfterMove(unit_, weapon, kAllSources);
}

bool WeaponServicer::IsUsableAfterMoveAt(int32_t index) const { return IsUsableAfterMove(GetWeapon(index)); }

uint8_t WeaponServicer::GetMapWeaponKind(const WeaponRecord* weapon) const {
    return weapon != nullptr ? weapon->mapWeaponKind : uint8_t{0};
}

int32_t WeaponServicer::GetSlotId(const WeaponRecord* weapon) const {
    return weapon != nullptr ? weapon->slotNumber : -1;
}

bool WeaponServicer::IsWeaponFlag1(const WeaponRecord* weapon) const {
    // The shift binds before the mask, so this tests bit 1: attributes 2 passes, 1 and 4 do not.
    return weapon != nullptr && (weapon->attributes >> 1 & 1) != 0;
}

bool WeaponServicer::IsAttackWeapon(const WeaponRecord* weapon) const {
    // Reads the record's base power without bonuses. As a signed 16-bit number, 0x8000 and above
    // count as negative and fail.
    return weapon != nullptr && static_cast<int16_t>(weapon->basePower) > 0;
}

uint8_t WeaponServicer::GetMark(const WeaponRecord* weapon) const {
    return weapon != nullptr ? weapon->enemiesOnly : uint8_t{0};
}

// Writes into the weapon record itself, so every holder of the pointer sees the new mark; no unit
// is needed.
bool WeaponServicer::SetMark(WeaponRecord* weapon, uint8_t value) const {
    if (weapon == nullptr) return false;
    weapon->enemiesOnly = value;
    return true;
}

int32_t GetMaxRange(const Coordinator* unit, const WeaponRecord* weapon) {
    return WeaponServicer(unit).GetMaxRange(weapon);
}

int32_t GetMinRange(const Coordinator* unit, const WeaponRecord* weapon) {
    return WeaponServicer(unit).GetMinRange(weapon);
}

}  // namespace vela::mt
