// Unit sets by a 64-bit mask of rejection tests, over the data model's unit lists.
#pragma once
#include <cstdint>

class CoordinatorListMng;
namespace vela::mt {
class Coordinator;
}

// Appends to `destination` (not cleared) the units of `source` that the mask and the predicate (null: none) let
// through; the destination's count after the walk.
int32_t CollectUnitsByMask(const CoordinatorListMng& source, CoordinatorListMng& destination, uint64_t mask,
                           bool (*predicate)(vela::mt::Coordinator* unit));
