// The current game's unit container as the core services read it: its unit lists, a unit by robot id, and the
// display names of robots.
#pragma once
#include <cstdint>

class CoordinatorListMng;

namespace vela::mt {
class Coordinator;
}

// Empties the list and fills it with the units of the game's first unit list and one more list; the count.
int CollectContainerUnits(CoordinatorListMng& list);
// The unit of the main list with that robot id; null for -1 or none.
vela::mt::Coordinator* FindUnitByRobotId(int32_t robotId);
// The robot's display name; "ーーーー" for -1 or a missing entry.
const char* GetRobotNameById(int32_t robotId);
