// Stand-in for the robot values of the unit rules: no upgrade percent yet; the part slots are the definition's
// base count (at most 4), without the upgrades that add slots.
#include "data/coordinator.h"
#include "data/window_queries.h"

#include <algorithm>

int32_t GetUnitRobotUpgradePercent(const vela::mt::Coordinator*) { return 0; }

int32_t GetUnitWeaponQuery63(const vela::mt::Coordinator* unit) {
    if (unit == nullptr || unit->robot == nullptr || unit->robot->definition == nullptr) return 0;
    return std::min<int32_t>(unit->robot->definition->basePartSlots, 4);
}
