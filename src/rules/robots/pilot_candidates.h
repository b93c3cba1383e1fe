// The registration layer's boarding candidates of a robot's unit: the units whose pilots the relation rules let
// board it.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

// Appends the candidates of `list` to `out`; the number appended.
int32_t CollectPilotCandidates(vela::mt::Coordinator* unit, CoordinatorListMng& list, CoordinatorListMng& out);
