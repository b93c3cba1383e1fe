// Resets of pilot runtime data from the definitions.
#pragma once
#include <cstdint>

struct PilotObject;

// Refreshes the pilot from its definition; with flag 8 also clears its locks and spirit flags, sets Will to 100
// and clears its counters.
void ResetPilotForNewGame(PilotObject* pilot, uint32_t flags);
