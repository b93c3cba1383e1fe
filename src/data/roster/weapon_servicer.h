// The weapon servicer: answers for the weapon table of one unit. Weapon arguments are records of the unit's table.
#pragma once
#include <cstdint>
#include <vector>

#include "data/roster/servicers.h"

struct WeaponRecord;

namespace vela::mt {

class WeaponServicer : public ServicerBaseOfRPW {
public:
    WeaponServicer() = default;
    explicit WeaponServicer(Coordinator* unit) : ServicerBaseOfRPW(unit) {}
    explicit WeaponServicer(const Coordinator* unit) : ServicerBaseOfRPW(const_cast<Coordinator*>(unit)) {}

    ServicerBaseOfRPW* AttachWeapons(Coordinator* unit) override;

    // Fills `out` (emptied first) with the unit's weapon records; true when it has any.
    bool CollectWeapons(std::vector<const WeaponRecord*>& out) const;
    // Weapon `index` (below 21) of a valid table; null otherwise.
    WeaponRecord* GetWeapon(int32_t index) const;
    // The 21 weapon pointers of a valid table as [begin, end).
    bool GetWeaponRange(WeaponRecord* const** begin, WeaponRecord* const** end) const;
    // Weapon values with every bonus source (mask 63), low 16 bits; 0 (false) without unit or weapon.
    int32_t GetEnCost(const WeaponRecord* weapon) const;
    bool HasEnCost(const WeaponRecord* weapon) const;
    int32_t GetMaxRange(const WeaponRecord* weapon) const;
    int32_t GetMinRange(const WeaponRecord* weapon) const;
    // The power when the weapon is one of the unit's own 21; else 0.
    int32_t GetPowerIfOwn(const WeaponRecord* weapon) const;
    bool HasNoAmmoCount(const WeaponRecord* weapon) const;
    bool HasSpecialEffect(const WeaponRecord* weapon) const;
    bool IsUsableAfterMove(const WeaponRecord* weapon) const;
    bool IsUsableAfterMoveAt(int32_t index) const;
    uint8_t GetMapWeaponKind(const WeaponRecord* weapon) const;  // 0 without weapon
    int32_t GetSlotId(const WeaponRecord* weapon) const;         // -1 without weapon
    bool IsWeaponFlag1(const WeaponRecord* weapon) const;
    bool IsAttackWeapon(const WeaponRecord* weapon) const;       // 16-bit power above 0
    // The enemies-only byte of a map weapon.
    uint8_t GetMark(const WeaponRecord* weapon) const;
    bool SetMark(WeaponRecord* weapon, uint8_t value) const;
};

// Unit forms of the servicer's range queries: the same answers for the unit's weapon record.
int32_t GetMaxRange(const Coordinator* unit, const WeaponRecord* weapon);
int32_t GetMinRange(const Coordinator* unit, const WeaponRecord* weapon);

}  // namespace vela::mt
