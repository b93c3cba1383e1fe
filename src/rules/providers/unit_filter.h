// The intermission's unit filter: the units of a list that a 64-bit filter mask takes.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

// The sortie-candidate filter mask: its units pass the data model's group filter first, then the mask and the
// sortie candidates' rule.
inline constexpr uint64_t kSortieCandidateMask = 0x145140000013Bull;

// Fills `destination` (emptied first, the party lists rebuilt) with the units of `source` that the mask takes (mask 0:
// every unit); the count.
int32_t FillCoordinatorListByMask(CoordinatorListMng& destination, const CoordinatorListMng& source, uint64_t mask);
// The same over the army.
int32_t FillCoordinatorListByMask(CoordinatorListMng& destination, uint64_t mask);
