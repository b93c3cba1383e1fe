// Stand-in: the system data has no encyclopedia bits or BGM unlocks yet; the calls are counted, and a marked
// unit's pilot entry is set in the seen-array stand-in.
#include "encyclopedia/robot_seen.h"

#include "encyclopedia/robot_seen_standin.h"
#include "encyclopedia/seen_entries_standin.h"

namespace {
int32_t g_seen = 0;
int32_t g_unlocks = 0;
}  // namespace

void MarkRobotSeenInEncyclopedia(const vela::mt::Coordinator* unit) {
    if (unit == nullptr) return;
    ++g_seen;
    standin::MarkPilotEntrySeen(unit);
}

void UnlockUnitBgms(const vela::mt::Coordinator* unit) {
    if (unit != nullptr) ++g_unlocks;
}

namespace standin {

int32_t RobotSeenMarks() { return g_seen; }
int32_t UnitBgmUnlocks() { return g_unlocks; }
void ResetRobotSeen() {
    g_seen = 0;
    g_unlocks = 0;
}

}  // namespace standin
