// The units linked to a unit through shared robot ids (its other forms, combinations and separations), as the
// squad lookups read them.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

// Clears `target` and appends the unit, then the units linked to it by every link kind among the director's first
// unit list and, with flag 1, its second list; the target's count, 0 for no unit.
int32_t CollectLinkedUnits(vela::mt::Coordinator* unit, CoordinatorListMng& target, int32_t flag);
