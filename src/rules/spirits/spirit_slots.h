// A pilot's spirit slots and active spirit-effect flags.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

// Recomputes the slot costs and the learned mask from the pilot's level.
void RefreshSpiritSlots(PilotObject* pilot);
// Sets spirit effect `index` (bit index - 1 of the active word); nothing for index 0.
void SetSpiritFlag(PilotObject* pilot, int32_t index);
