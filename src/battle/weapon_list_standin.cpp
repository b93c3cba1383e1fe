// Stand-in: the status screens' weapon list is not built. The list holds the unit's slots that hold a weapon, in
// slot order, its cursor on the start slot (the first weapon when the start slot holds none); "Up" and "Down" move
// it with wrap-around; it always takes input and draws nothing.
#include "battle/weapon_list.h"

#include "app/input/input_actions.h"
#include "data/coordinator.h"
#include "ui/dialogs/dialog_input.h"

#include <array>

namespace {

struct WeaponListState {
    std::array<int32_t, kWeaponSlotCount> slots{};
    int32_t count = 0;
    int32_t cursor = 0;
};
WeaponListState g_weaponList;

}  // namespace

void SetUpWeaponList(vela::mt::Coordinator* unit, int32_t, bool, vela::mt::Coordinator*, int32_t startSlot,
                     int32_t) {
    g_weaponList = WeaponListState{};
    WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    if (table == nullptr) return;
    for (int32_t slot = 0; slot < kWeaponSlotCount; ++slot) {
        if (table->weapons[static_cast<size_t>(slot)] == nullptr) continue;
        if (slot == startSlot) g_weaponList.cursor = g_weaponList.count;
        g_weaponList.slots[static_cast<size_t>(g_weaponList.count++)] = slot;
    }
}

bool RunWeaponList() {
    const int32_t count = g_weaponList.count;
    if (count > 0 && dialoginput::Repeated(kActionDown)) g_weaponList.cursor = (g_weaponList.cursor + 1) % count;
    if (count > 0 && dialoginput::Repeated(kActionUp)) g_weaponList.cursor = (g_weaponList.cursor + count - 1) % count;
    return true;
}

int32_t GetWeaponListSlot() {
    return g_weaponList.count > 0 ? g_weaponList.slots[static_cast<size_t>(g_weaponList.cursor)] : -1;
}

void SetWeaponListEvaluation(const FollowUpRecord*) {}
