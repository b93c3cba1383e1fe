// The unit predicates that windows pass to list builders and policy iterators.
#pragma once
#include "data/coordinator.h"

// The unit has a squad on side 0 that is not disabled (bit 0 of map-state byte 143 clear) and is no crew's sub unit.
bool IsSelectablePlayerUnit(vela::mt::Coordinator* unit);
// The same, and the squad is on the map.
bool IsSelectablePlayerUnitOnMap(vela::mt::Coordinator* unit);
