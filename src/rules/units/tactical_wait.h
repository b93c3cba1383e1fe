// The tactical-wait bonus: a squad that ends its side's phase with an action left and a pilot with the skill for it
// gains SP and spirit effects.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}

// 1 when the squad earns the bonus, else 0.
int32_t HasTacticalWaitBonus(rask::mt::TagDun* tag);
void GrantTacticalWaitBonus(rask::mt::TagDun* tag);
