/*
 * Turns a side and a slot number into a unit of the participant record; the mode lookup only picks
 * the slot and relies on the other function's range checks.
 */
#include "musicwindows/lists/battle_prepare_slots.h"

#include "ui/ui_task.h"

vela::mt::Coordinator* GetBattlePrepareSlotUnit(const BattlePrepareRecord& record, int32_t side, int32_t slot) {
    if (side < 0 || side >= kBattlePrepareSides || slot < 0 || slot >= kBattlePrepareSlotsPerSide) return nullptr;
    return GetTagSetUnit(&record[side][slot]);
}

vela::mt::Coordinator* GetBattlePrepareActiveUnit(const BattlePrepareRecord& record, int32_t side, int32_t mode) {
    return GetBattlePrepareSlotUnit(record, side, mode == 1 ? 1 : 0);
}
