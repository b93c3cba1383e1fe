// Keeping a robot's linked units (its other forms, combined and separated units) in step with it.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

// Carries the unit's state over to its linked units by the rule of each link kind and recomputes them; the count
// of linked units handled.
int32_t ApplyToLinkedUnits(vela::mt::Coordinator* unit, int32_t copyToPartner, int32_t mode);
