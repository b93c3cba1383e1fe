// Stand-in: no special motion is ready unless a test makes it so; robot lists are not kept; an activated motion is
// noted only.
#include "script/unit_motion_state.h"
#include "script/unit_motion_state_standin.h"

#include <bitset>

namespace {
std::bitset<32> g_readyMotions;
std::vector<std::pair<int32_t, int32_t>> g_activatedMotions;
}  // namespace

bool IsSpecialMotionReady(int32_t motion, const RobotObject*) {
    return motion >= 0 && motion < 32 && g_readyMotions.test(static_cast<size_t>(motion));
}

void ActivateMotion(int32_t motion, int32_t mode) { g_activatedMotions.emplace_back(motion, mode); }

namespace standin {
void SetSpecialMotionReady(int32_t motion, bool ready) {
    if (motion >= 0 && motion < 32) g_readyMotions.set(static_cast<size_t>(motion), ready);
}
void ResetUnitMotions() {
    g_readyMotions.reset();
    g_activatedMotions.clear();
}
const std::vector<std::pair<int32_t, int32_t>>& ActivatedMotions() { return g_activatedMotions; }
}  // namespace standin
