/*
 * Moves parts between the stock and a unit's slots, so that a copy is either in a slot or in its
 * pool. Removals go through GiveSlotPartBack, which returns the copy and clears the slot, and a
 * restore of the unit follows once the slots have changed.
 */
#include "rules/parts/part_equip.h"

#include "rules/parts/parts_stock.h"
#include "rules/robots/robot_values.h"
#include "rules/parts/part_slots.h"

namespace {

// The part kinds a slot may hold; any other byte (slot records come from save data) reads as an empty slot.
constexpr int32_t kFirstSlotPartKind = 1;
constexpr int32_t kLastSlotPartKind = 86;

bool IsSlotPartKind(int32_t kind) { return kind >= kFirstSlotPartKind && kind <= kLastSlotPartKind; }

// Checks against the fixed record size, not the unit's usable count, so removal still reaches a
// part in a slot the unit can no longer use.
PartSlot* EquipSlotOf(vela::mt::Coordinator* unit, int32_t slot) {
    RobotData* data = vela::mt::RobotRecordOf(unit);
    if (data == nullptr || slot < 0 || slot >= kRobotPartSlots) return nullptr;
    return &data->parts[slot];
}

// Gives the slot's part back to the pool its bonus flag names and empties the slot; false (slot untouched) for an
// empty slot.
bool GiveSlotPartBack(PartSlot& part) {
    if (!IsSlotPartKind(part.kind)) return false;
    ReleaseEquippedPart(part.kind, part.pool != 0);
    part.kind = 0;
    part.used = 0;
    part.pool = 0;
    return true;
}

// The unit is restored only when a part really came out, so emptying an empty slot does not refill
// HP, EN or ammunition.
void TakeOutSlot(vela::mt::Coordinator* unit, int32_t slot) {
    PartSlot* part = EquipSlotOf(unit, slot);
    if (part != nullptr && GiveSlotPartBack(*part)) FullRestoreWithCrew(unit);
}

}  // namespace

void EquipPartInSlot(vela::mt::Coordinator* unit, int32_t slot, int32_t kind) {
    if (slot < 0 || slot >= GetUnitPartSlotCount(unit)) return;
    PartSlot* part = EquipSlotOf(unit, slot);
    if (part == nullptr) return;
    // The old part goes back before the new one is claimed, so putting in the same kind again can
    // claim the copy just returned.
    if (GiveSlotPartBack(*part)) FullRestoreWithCrew(unit);
    // Kind 0 or 87 claims nothing and ends as an empty slot.
    const int32_t claim = IsSlotPartKind(kind) ? ClaimPartForEquip(kind) : kPartNeverObtained;
    const bool claimed = claim == kPartClaimedPermanent || claim == kPartClaimedTemporary;
    part->kind = claimed ? static_cast<uint8_t>(kind) : 0;
    part->pool = claim == kPartClaimedTemporary ? 1 : 0;
    part->used = 0;
    FullRestoreWithCrewOneList(unit);
}

void RemovePartFromSlot(vela::mt::Coordinator* unit, int32_t slot) { TakeOutSlot(unit, slot); }

void RemoveNormalPartOfKind(vela::mt::Coordinator* unit, int32_t kind) {
    RemovePartOfKind(unit, kind, kPartPoolNormal, false);
}

bool RemovePartOfKind(vela::mt::Coordinator* unit, int32_t kind, int32_t pool, bool fromLast) {
    const int32_t slot = FindUnitPartSlot(unit, kind, pool, fromLast);
    if (slot < 0) return false;
    TakeOutSlot(unit, slot);
    return true;
}

void RemoveAllParts(vela::mt::Coordinator* unit) {
    const int32_t count = GetUnitPartSlotCount(unit);
    bool tookOut = false;
    for (int32_t slot = 0; slot < count; ++slot) {
        PartSlot* part = EquipSlotOf(unit, slot);
        if (part != nullptr && GiveSlotPartBack(*part)) tookOut = true;
    }
    // Restoring after the loop makes one recompute serve all the slots taken out.
    if (tookOut) FullRestoreWithCrew(unit);
}
