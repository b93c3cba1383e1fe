// A robot's EN operations and the part test of its support range, as the effect engine uses them.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

// EN := min(EN + amount, maximum EN); the amount actually added.
int32_t AddUnitEn(vela::mt::Coordinator* unit, int32_t amount);
// EN := EN - amount, or 0; the amount actually taken.
int32_t SubtractUnitEn(vela::mt::Coordinator* unit, int32_t amount);
// Whether an equipped part grants the commanding skill's support range (a part whose special count 4 is 8).
bool HasSupportRangePart(const vela::mt::Coordinator* unit);
