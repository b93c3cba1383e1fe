// Stand-in: no special motion is ready unless a test makes it so; robot lists are not kept.
#include "script/unit_motion_state.h"
#include "script/unit_motion_state_standin.h"

#include <bitset>

namespace {
std::bitset<32> g_readyMotions;
}  // namespace

bool IsSpecialMotionReady(int32_t motion, const RobotObject*) {
    return motion >= 0 && motion < 32 && g_readyMotions.test(static_cast<size_t>(motion));
}

namespace standin {
void SetSpecialMotionReady(int32_t motion, bool ready) {
    if (motion >= 0 && motion < 32) g_readyMotions.set(static_cast<size_t>(motion), ready);
}
void ResetUnitMotions() { g_readyMotions.reset(); }
}  // namespace standin
