// Stand-in for the weapon listing test of the unit theme window: every weapon present in the unit's table is
// listed, until the usability test with every reason and the combination-member check are built.
#include "musicwindows/unit_theme_window.h"

#include "data/coordinator.h"

bool IsWeaponListedForUnit(const vela::mt::Coordinator* unit, int32_t weaponNumber) {
    if (unit == nullptr || unit->robot == nullptr || unit->robot->weapons == nullptr) return false;
    if (weaponNumber < 0 || weaponNumber >= kWeaponSlotCount) return false;
    return unit->robot->weapons->weapons[weaponNumber] != nullptr;
}
