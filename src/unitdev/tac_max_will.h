// The tactical-customisation maximum-Will bonus of a squad.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}

// 10 when the option is acquired and the squad qualifies by its tension (the tension latch is then set); else 0.
int32_t GetTacMaxWillBonus(rask::mt::TagDun* tag);
