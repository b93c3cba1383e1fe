// The crew-slot readers of the UI layer over the squads.
#include "data/squads/carriers.h"
#include "data/tag_crew.h"

// The casts are needed because the squad function takes non-const pointers.
int32_t GetTagCrewSlot(const rask::mt::TagDun* tag, const vela::mt::Coordinator* unit) {
    return rask::mt::GetTagCrewSlot(const_cast<rask::mt::TagDun*>(tag), const_cast<vela::mt::Coordinator*>(unit));
}

// A null tag counts as having no slots, so a loop over them does nothing.
int32_t GetTagSlotCount(const rask::mt::TagDun* tag) { return tag != nullptr ? tag->SlotCount() : 0; }

vela::mt::Coordinator* GetTagSlotUnit(const rask::mt::TagDun* tag, int32_t slot) {
    return rask::mt::TagDun::GetSlot(tag, slot);
}

rask::mt::TagDun* FindTagAtPosition(int16_t x, int16_t y) { return rask::mt::FindTagAtPosition(x, y); }

// On false, x and y keep their earlier values.
bool GetTagMapCell(const rask::mt::TagDun* tag, int32_t& x, int32_t& y) {
    if (tag == nullptr) return false;
    x = tag->State().x;
    y = tag->State().y;
    return true;
}
