// Spirit commands (unit commands) executed by a unit, as the effect engine's immediate effects call them.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

namespace rask::mt {
class TagDun;
}

// Executes command `kind` by the unit on itself (the unit, its pilot and its squad as user and target); 0 on
// success, a negative code otherwise.
int32_t ExecuteUnitCommandOnSelf(vela::mt::Coordinator* unit, PilotObject* pilot, rask::mt::TagDun* tag,
                                 int32_t kind);
