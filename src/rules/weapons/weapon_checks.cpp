/*
 * Gives each weapon slot a result and a flags word by running the usability test for an own
 * attack, then the reach test, on one shared reason word.
 */
#include "rules/weapons/weapon_checks.h"

#include "rules/weapons/weapon_usability.h"

static_assert(kWeaponCheckRestricted == kWeaponNoEn && kWeaponCheckBlocked == kWeaponNoTarget,
              "the check flags are the usability reasons");

void CheckWeaponsAgainstSquad(vela::mt::Coordinator* unit, rask::mt::TagDun* tag, rask::mt::TagDun* target,
                              WeaponCheckResults& out) {
    for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
        WeaponCheck& check = out[static_cast<size_t>(slot)];
        uint32_t reasons = 0;
        const int32_t usable = CanUseWeapon(tag, unit, slot, 0, kUseOwnAttack, -1, &reasons);
        if (usable == -1) {
            check = WeaponCheck{};
            continue;
        }
        // This only adds bits, so it has to follow CanUseWeapon, which clears the word. A terrain
        // failure is neither tolerated flag and gives 1.
        IsTargetInReach(tag, unit, slot, target, &reasons);
        check.flags = reasons;
        const bool onlyEnOrReach = (reasons & ~(kWeaponCheckRestricted | kWeaponCheckBlocked)) == 0;
        check.result = usable != -2 && onlyEnOrReach ? 0 : 1;
    }
}
