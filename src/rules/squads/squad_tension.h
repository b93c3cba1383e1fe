// The tension of a player squad on the map (0..10) and its EX-action flags. Only an active player squad (side 0,
// not AI-controlled) has them: for any other squad the getters answer 0 and the setters do nothing.
#pragma once
#include <cstdint>

#include "data/unit_rules.h"

namespace rask::mt {
class TagDun;
}

inline constexpr int32_t kExCommandCount = 4;

// Tension := min(tension + amount, 10), the amount taken as an 8-bit unsigned value; the change is notified.
void AddTagTension(rask::mt::TagDun* tag, int32_t amount);
// Tension and its latch to 0.
void ResetTagTension(rask::mt::TagDun* tag);
// Tension := max(tension - cost, 0).
void PayTagTension(rask::mt::TagDun* tag, int32_t cost);

// EX action i (0..3) switched on or off; the test takes i modulo 32.
void SetTagExAction(rask::mt::TagDun* tag, int32_t i);
void ClearTagExAction(rask::mt::TagDun* tag, int32_t i);
void ClearTagExActions(rask::mt::TagDun* tag);
