// The event layer's side relations, special unit motions and unit-command runner, as the unit rules call them.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

// Bit (side of b) of the relation mask of a's side: whether a treats b as a target. False without both tags.
bool TestSideRelation(const rask::mt::TagDun* a, const rask::mt::TagDun* b);
// The level byte of the first ready motion whose unit is on the map; 0 when none.
int32_t GetFirstReadyMotionLevel();
// Runs a zero-terminated list of spirit-command numbers by the unit on itself (queued to a running motion).
void RunSpiritCommandList(vela::mt::Coordinator* unit, const uint8_t* list);
