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
// The end-of-action update of a squad's action bits.
void UpdateTagActionBits(rask::mt::TagDun* tag);
