// Stand-in: there is no map-attack evaluation; the slots a test names reach a target, no other does.
#include "data/ai/weapon_reach.h"
#include "data/ai/weapon_reach_standin.h"

#include "data/coordinator.h"

namespace {
uint32_t g_reachingSlots = 0;
}

void standin::SetReachingWeaponSlots(uint32_t mask) { g_reachingSlots = mask; }

namespace vela::mt {

bool CanWeaponReachTarget(Coordinator* unit, int32_t slot, bool) {
    if (unit == nullptr || unit->owner == nullptr || slot < 0 || slot > 31) return false;
    return (g_reachingSlots >> slot & 1u) != 0;
}

}  // namespace vela::mt
