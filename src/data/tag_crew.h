// The crew slots of a squad (tag): which unit sits in which slot.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

// The slot of `unit` in `tag`'s slot array (the tag given or the unit's own; a crew's sub unit answers through the
// unit acting for it on the map); -1 when the tag does not hold it.
int32_t GetTagCrewSlot(const rask::mt::TagDun* tag, const vela::mt::Coordinator* unit);
// How many slots the tag has; 0 for null.
int32_t GetTagSlotCount(const rask::mt::TagDun* tag);
// The unit in a slot; null for null, an empty slot or a slot past the end.
vela::mt::Coordinator* GetTagSlotUnit(const rask::mt::TagDun* tag, int32_t slot);

// The squad on the map at a cell; null when none is.
rask::mt::TagDun* FindTagAtPosition(int16_t x, int16_t y);
// The map cell of a squad; false (cell untouched) for none.
bool GetTagMapCell(const rask::mt::TagDun* tag, int32_t& x, int32_t& y);
// After the squad's action: the action counter steps down (bit 31 while more than one action remained), a squad
// with mode bit 10 gets pending action 50 and the answer true; the notification that follows an action runs.
// False for no squad or a squad without unit (tag_membership_cells.cpp).
bool UpdateTagActionBits(rask::mt::TagDun* tag);
