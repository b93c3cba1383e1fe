// Unit sets by a 64-bit mask of rejection tests, over the data model's unit lists.
#pragma once
#include <cstdint>

class CoordinatorListMng;
namespace vela::mt {
class Coordinator;
}

// The mask of units that may stand in a squad.
inline constexpr uint64_t kTagUnitMask = 0xc001451400000020ull;

// False for -1; true when the robot id is in its current form.
bool CheckLinkedIdsFlag(int32_t robotId);
// Among the units of `list` linked to the unit, the first matching kTagUnitMask; null when none or when the unit
// itself is among the matches.
vela::mt::Coordinator* FindLinkedUnitByMask(const CoordinatorListMng& list, vela::mt::Coordinator* unit);

// Appends to `destination` (not cleared) the units of `source` that the mask and the predicate (null: none) let
// through; the destination's count after the walk.
int32_t CollectUnitsByMask(const CoordinatorListMng& source, CoordinatorListMng& destination, uint64_t mask,
                           bool (*predicate)(vela::mt::Coordinator* unit));
