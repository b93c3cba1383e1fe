/*
 * Forwards each weapon-list call to a table of function pointers kept by value, so a later
 * registration replaces the whole table. Each pointer is tested separately, so a partly filled
 * table works too; without an update function the list reports 0, still running.
 */
#include "battle/prep/weapon_list.h"

namespace {
WeaponListService g_weaponList;
}  // namespace

void RegisterWeaponListService(const WeaponListService& service) { g_weaponList = service; }

void SetUpWeaponList(vela::mt::Coordinator* unit, int32_t mode, int32_t ruleArgument, rask::mt::TagDun* target,
                     int32_t startSlot, int16_t committedSlot) {
    if (g_weaponList.open != nullptr) g_weaponList.open(unit, mode, ruleArgument, target, startSlot, committedSlot);
}

int32_t RunWeaponList() { return g_weaponList.update != nullptr ? g_weaponList.update() : 0; }

int32_t GetWeaponListSlot() { return g_weaponList.cursorSlot != nullptr ? g_weaponList.cursorSlot() : -1; }

void SetWeaponListEvaluation(const FollowUpRecord* record) {
    if (g_weaponList.setEvaluation != nullptr) g_weaponList.setEvaluation(record);
}
