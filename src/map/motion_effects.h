// The map's unit motions as the unit rules use them.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

// Applies the motion effects that match the unit.
void ApplyMotionEffects(vela::mt::Coordinator* unit);
