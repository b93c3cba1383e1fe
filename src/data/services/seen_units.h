// The encyclopedia's record of which pilots the player has seen.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

// Whether the pilot counts as seen.
bool IsPilotSeen(int32_t pilotId);
// Marks the unit's pilot seen.
void MarkUnitSeen(const vela::mt::Coordinator* unit);
