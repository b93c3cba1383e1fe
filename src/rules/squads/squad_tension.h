// The tension of a squad on the map (0..10), raised by abilities and events.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}

// Raises the squad's tension by `amount` (an 8-bit unsigned value), to at most 10.
void AddTagTension(rask::mt::TagDun* tag, int32_t amount);
