// The refresh of a pilot's values from its definition.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

// Recomputes the pilot's values from its definition; `parts` selects which (7: all).
void RefreshPilotFromDefinition(PilotObject* pilot, int32_t parts);
