// The unit-slot operations of a tag: where a unit sits, putting a unit in, replacing it.
#include "data/squads/tag_dun.h"

namespace rask::mt {

// Slot 0 is the sole slot, so the answer is 0 or -1.
int32_t TagDun::GetUnitSlot(const vela::mt::Coordinator* unit) const {
    return unit != nullptr && Unit() == unit ? 0 : -1;
}

bool TagDun::SetSlotUnit(vela::mt::Coordinator* unit) {
    if (unit == nullptr) return false;
    // The old unit goes out first. Its owner link is cut just when it still points here, so a link
    // to another squad survives.
    if (vela::mt::Coordinator* previous = Unit(); previous != nullptr && previous != unit) {
        if (!RemoveAt(0)) return false;
        if (previous->owner == this) previous->owner = nullptr;
    }
    // A unit owned by another squad leaves it before it is added here, so it does not stand in
    // two.
    if (unit->owner != nullptr && unit->owner != this) {
        vela::mt::Coordinator::LeaveTag(unit);
        unit->owner = nullptr;
    }
    if (Unit() != unit && !AddUnit(unit)) return false;
    unit->owner = this;
    return true;
}

bool TagDun::ReplaceSlotUnit(const vela::mt::Coordinator* unit, vela::mt::Coordinator* replacement) {
    if (unit == nullptr || Unit() != unit) return false;
    PutInSlot(0, replacement);
    return true;
}

}  // namespace rask::mt
