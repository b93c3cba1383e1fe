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
// The map command menu's motion list whose level the effect engine's motion-level condition reads: the list of
// motion 3, the motion of robot feature 41.
inline constexpr int32_t kMotionLevelConditionMenuList = 3;
// For the first motion of menu list `menuList` that is not forbidden, whose unit is found and whose state entry is
// enabled, its turns left when above 0; else 0.
int32_t GetFirstReadyMotionLevel(int32_t menuList);
// The map command menu's motion list of the second motion with turns: the list of motion 4, the motion of robot
// feature 39.
inline constexpr int32_t kSecondMotionLevelMenuList = 0;
// The turns left of that list's ready motion (GetFirstReadyMotionLevel over it); 0 when none.
int32_t GetSecondMotionLevel();
// Runs a zero-terminated list of spirit-command numbers by the unit on itself (queued to a running motion).
void RunSpiritCommandList(vela::mt::Coordinator* unit, const uint8_t* list);
