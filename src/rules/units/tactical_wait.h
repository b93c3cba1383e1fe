// The tactical-wait bonus that a squad earns at the end of its phase when it still has an action left and its
// slot-0 pilot has the tactical-wait skill.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;

// 1 when the squad has an action left and the pilot of its slot-0 unit has skill id 21; else 0.
int32_t HasTacticalWaitBonus(const TagDun* tag);
// The slot-0 unit's pilot gains 5 SP, and spirit kinds 10 and 11 take effect on that unit with the squad as user.
void GrantTacticalWaitBonus(TagDun* tag);

}  // namespace rask::mt
