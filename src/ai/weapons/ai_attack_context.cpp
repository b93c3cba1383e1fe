// The AI's attack context and the unit's current weapon: the attack test asks the unit rules about the slot the unit
// holds, the hit chance is the battle's estimate outside battle.
#include "ai/ai_facade.h"
#include "data/ai/ai_services.h"
#include "battle/formulas/attack_damage.h"
#include "data/coordinator.h"
#include "rules/weapons/weapon_usability.h"
#include "rules/weapons/weapon_values.h"

namespace {

using vela::mt::Coordinator;

// The estimate's halve flag: the AI asks for the whole chance.
constexpr int32_t kWholeHitChance = 0;

// The one unit that holds a current weapon, and its slot.
struct AiCurrentWeapon {
    const Coordinator* unit = nullptr;
    int32_t slot = -1;
};
AiCurrentWeapon g_currentWeapon;

}  // namespace

bool SelectWeaponSlot(Coordinator* unit, int32_t slot) {
    if (unit == nullptr) return false;
    if (!IsAiWeaponSlot(slot)) {
        if (g_currentWeapon.unit == unit) g_currentWeapon = {};
        return false;
    }
    g_currentWeapon = {unit, slot};
    return true;
}

bool SelectWeapon(Coordinator* unit, const WeaponRecord* weapon) {
    const WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    for (int32_t slot = 0; table != nullptr && weapon != nullptr && slot < kAiWeaponSlotCount; ++slot) {
        if (table->weapons[slot] == weapon) return SelectWeaponSlot(unit, slot);
    }
    return SelectWeaponSlot(unit, -1);
}

int32_t GetCurrentWeaponSlot(const Coordinator* unit) {
    return unit != nullptr && g_currentWeapon.unit == unit ? g_currentWeapon.slot : -1;
}

void ClearCurrentWeapon() { g_currentWeapon = {}; }

bool IsWeaponSpecialFor(const WeaponRecord* weapon) {
    return weapon != nullptr && GetWeaponSpecialEffect(GetAiCurrentUnit(), weapon) != 0;
}

bool CAiTargetRecord::CanStrikeWithSlot(int32_t slot) const {
    if (unit == nullptr || robot == nullptr || target == nullptr || !SelectWeaponSlot(unit, slot)) return false;
    return IsTargetInReach(unit->owner, unit, GetCurrentWeaponSlot(unit), target->owner, nullptr) == 1;
}

bool CAiTargetRecord::AcceptsWeapon(int32_t weaponId) const { return weaponId >= 0 && CanStrikeWithSlot(weaponId); }

int32_t CAiTargetRecord::GetHitChance(const WeaponRecord* weapon) const {
    if (unit == nullptr || target == nullptr || weapon == nullptr) return 0;
    RobotObject* defenderRobot = targetRobot != nullptr ? targetRobot : target->robot;
    return EstimateHitChance(unit, weapon, target, defenderRobot, kWholeHitChance);
}
