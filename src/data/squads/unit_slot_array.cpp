/*
 * Keeps the sortie slots and the map state of their squads in step: Assign copies a slot's cell
 * into the squad, Clear resets it, and both mark the unit lists dirty. The array only points at
 * squads and neither creates nor deletes them. Clear a filled slot before assigning to it, because
 * Assign does not touch the former squad's state.
 */
#include "data/squads/unit_slot_array.h"

#include <algorithm>

#include "data/onmap/unit_list_on_map.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"

namespace {

// An assigned squad stands on the ground layer until the launch places it for its cell.
constexpr int32_t kSortieLayer = 1;

// Bounds each loop and index check to the array: a count of 40 gives 32, and -3 gives 0.
int32_t SlotsInUse(const UnitSlotArray& array) { return std::clamp(array.count, 0, kUnitSlotCapacity); }

}  // namespace

rask::mt::TagDun* UnitSlotArray::GetAt(int32_t i) const {
    return i >= 0 && i < SlotsInUse(*this) ? slots[i].squad : nullptr;
}

int32_t UnitSlotArray::LastFilledIndex() const {
    for (int32_t i = SlotsInUse(*this) - 1; i >= 0; --i) {
        if (slots[i].squad != nullptr) return i;
    }
    return -1;
}

int32_t UnitSlotArray::IndexOf(const rask::mt::TagDun* squad) const {
    // Empty slots hold null, so a null squad would otherwise match the first of them.
    if (squad == nullptr) return -1;
    for (int32_t i = 0; i < SlotsInUse(*this); ++i) {
        if (slots[i].squad == squad) return i;
    }
    return -1;
}

int32_t UnitSlotArray::IndexOfCell(int32_t x, int32_t y) const {
    for (int32_t i = 0; i < SlotsInUse(*this); ++i) {
        // Empty slots match too, since only the cell is compared; if two slots share a cell, the
        // lower index wins.
        if (slots[i].x == x && slots[i].y == y) return i;
    }
    return -1;
}

void UnitSlotArray::Assign(int32_t i, rask::mt::TagDun* squad) {
    if (i < 0 || i >= SlotsInUse(*this)) return;
    slots[i].squad = squad;
    if (squad == nullptr) return;
    TagMapState& state = squad->State();
    state.x = slots[i].x;
    state.y = slots[i].y;
    state.onMap = 1;
    rask::mt::SetTagLayer(squad, kSortieLayer);
    vela::mt::MarkUnitListsDirty();
}

void UnitSlotArray::Clear(int32_t i) {
    // GetAt covers both the range and the empty slot, so slots[i] below is a valid index.
    rask::mt::TagDun* squad = GetAt(i);
    if (squad == nullptr) return;
    TagMapState& state = squad->State();
    state.onMap = 0;
    state.x = 0;
    state.y = 0;
    // The slot keeps its own x and y, so a later Assign can use the same cell.
    slots[i].squad = nullptr;
    vela::mt::MarkUnitListsDirty();
}

void UnitSlotArray::ClearAll() {
    for (int32_t i = 0; i < SlotsInUse(*this); ++i) Clear(i);
}

int32_t CountFilledUnitSlots(const UnitSlotArray& array) {
    int32_t filled = 0;
    // Gaps are skipped: squads in slots 0 and 3 count as 2, while LastFilledIndex gives 3.
    for (int32_t i = 0; i < SlotsInUse(array); ++i) filled += array.slots[i].squad != nullptr ? 1 : 0;
    return filled;
}
