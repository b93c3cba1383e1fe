// The intermission's unit filter: the units of a list that a 64-bit filter mask takes.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

// Fills `destination` (emptied first) with the units of `source` that the mask takes; the count.
int32_t FillCoordinatorListByMask(CoordinatorListMng& destination, const CoordinatorListMng& source, uint64_t mask);
