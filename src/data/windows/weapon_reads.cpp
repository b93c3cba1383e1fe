// The weapon reads of the window queries over the rules' weapon values, by weapon slot.
#include "data/windows/weapon_reads.h"

#include "data/coordinator.h"
#include "data/unit_rules.h"

namespace {

using vela::mt::Coordinator;

// The rules take the unit as a mutable subject (they may build its effect context); the reads change no value.
Coordinator* ReadSubject(const Coordinator* unit) { return const_cast<Coordinator*>(unit); }

const WeaponRecord* SlotWeapon(const Coordinator* unit, int32_t slot) {
    if (unit == nullptr || slot < 0 || slot >= kWeaponSlotCount) return nullptr;
    const WeaponTable* table = unit->GetWeaponTable();
    return table != nullptr ? table->weapons[slot] : nullptr;
}

// The rules' test of the slot's weapon; false for an empty slot.
template <class Test>
bool SlotTest(const Coordinator* unit, int32_t slot, Test test) {
    const WeaponRecord* weapon = SlotWeapon(unit, slot);
    return weapon != nullptr && test(ReadSubject(unit), weapon);
}

}  // namespace

int32_t GetWeaponPower(const Coordinator* unit, int32_t slot, int32_t mask) {
    const WeaponRecord* weapon = SlotWeapon(unit, slot);
    return weapon != nullptr ? GetWeaponPower(ReadSubject(unit), weapon, static_cast<uint32_t>(mask)) : 0;
}

bool IsComboWeapon(const Coordinator* unit, int32_t slot) { return IsComboWeapon(SlotWeapon(unit, slot)); }
bool IsMapWeapon(const Coordinator* unit, int32_t slot) { return IsMapWeapon(SlotWeapon(unit, slot)); }

int32_t GetWeaponSpecialEffect(const Coordinator* unit, int32_t slot) {
    const WeaponRecord* weapon = SlotWeapon(unit, slot);
    return weapon != nullptr ? GetWeaponSpecialEffect(ReadSubject(unit), weapon) : 0;
}

bool IsWeaponFlag20(const Coordinator* unit, int32_t slot, int32_t mask) {
    return SlotTest(unit, slot, [mask](Coordinator* u, const WeaponRecord* w) {
        return IsWeaponUsableAfterMove(u, w, static_cast<uint32_t>(mask));
    });
}
bool IsWeaponFlag40(const Coordinator* unit, int32_t slot, int32_t) { return SlotTest(unit, slot, IsBeamWeapon); }
bool IsWeaponFlag2000(const Coordinator* unit, int32_t slot, int32_t) { return SlotTest(unit, slot, IsGravityWeapon); }
bool IsWeaponFlag1000(const Coordinator* unit, int32_t slot, int32_t) { return SlotTest(unit, slot, IsCounterWeapon); }
