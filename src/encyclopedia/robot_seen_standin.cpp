// Stand-in: the system data has no BGM unlocks yet; the calls are counted.
#include "encyclopedia/robot_seen.h"
#include "encyclopedia/robot_seen_standin.h"

namespace {
int32_t g_unlocks = 0;
}  // namespace

void UnlockUnitBgms(const vela::mt::Coordinator* unit) {
    if (unit != nullptr) ++g_unlocks;
}

namespace standin {

int32_t UnitBgmUnlocks() { return g_unlocks; }
void ResetUnitBgmUnlocks() { g_unlocks = 0; }

}  // namespace standin
