// The registration layer's boarding candidates of a robot's unit: the units whose pilots the relation rules let
// board it.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

namespace vela::mt {
// Appends the candidates of `list` to `out`; the number appended.
int32_t CollectPilotCandidates(const Coordinator* unit, CoordinatorListMng& list, CoordinatorListMng& out);
}  // namespace vela::mt
