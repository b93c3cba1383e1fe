// The tactical-wait bonus: a squad that ends its side's phase with an action left and a pilot with the skill for it
// gains SP and spirit effects.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}

// 1 when the squad has an action left and the pilot of its slot-0 unit has skill id 21; else 0.
int32_t HasTacticalWaitBonus(rask::mt::TagDun* tag);
// The slot-0 unit's pilot gains 5 SP, and spirit kinds 10 and 11 take effect on that unit with the squad as user.
void GrantTacticalWaitBonus(rask::mt::TagDun* tag);
