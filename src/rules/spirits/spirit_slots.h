// A pilot's spirit slots (their SP costs and which are learned), its active spirit-effect flags and the payment
// of a command's cost. Members of the pilot class in the rules' own terms (RefreshSpiritSlots, SetSpiritFlag, ...)
// are free functions over the pilot here.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

inline constexpr int32_t kSpiritSlots = 6;

// Costs back to the definition's base costs, the learned mask from the pilot's level, then the SP-cost percent of
// the pilot's effects (a cost that falls to 0 or below becomes 1).
void RefreshSpiritSlots(PilotObject* pilot);
// Sets or clears the flag of spirit index `index` in the pilot's active word; nothing for an index without a flag.
void SetSpiritFlag(PilotObject* pilot, int32_t index);
void ClearSpiritFlag(PilotObject* pilot, int32_t index);
// SP -= the current cost of the first slot holding the kind (learned or not), down to 0; nothing without one.
void PaySpiritCost(PilotObject* pilot, int32_t kind);
