// Stand-in: the equipment screens' slot operations without the screens; the stock and refresh steps are those the
// unit rules describe for them.
#include "unitdev/part_equip.h"

#include "rules/parts/parts_stock.h"
#include "rules/robots/robot_values.h"

namespace {

PartSlot* EquipSlotOf(vela::mt::Coordinator* unit, int32_t slot) {
    if (unit == nullptr || unit->robot == nullptr || unit->robot->data == nullptr || slot < 0 || slot > 3) {
        return nullptr;
    }
    return &unit->robot->data->parts[slot];
}

void ReleaseSlot(PartSlot& part) {
    if (part.kind != 0) ReleaseEquippedPart(part.kind, part.pool != 0);
    part.kind = 0;
    part.used = 0;
    part.pool = 0;
}

}  // namespace

void RemovePartFromSlot(vela::mt::Coordinator* unit, int32_t slot) {
    PartSlot* part = EquipSlotOf(unit, slot);
    if (part == nullptr) return;
    ReleaseSlot(*part);
    FullRestoreWithCrew(unit);
}

void EquipPartInSlot(vela::mt::Coordinator* unit, int32_t slot, int32_t kind) {
    PartSlot* part = EquipSlotOf(unit, slot);
    if (part == nullptr) return;
    ReleaseSlot(*part);
    const int32_t claim = ClaimPartForEquip(kind);
    part->kind = static_cast<uint8_t>(kind);
    part->pool = claim == kPartClaimedTemporary ? 1 : 0;
    part->used = 0;
    FullRestoreWithCrewOneList(unit);
}
