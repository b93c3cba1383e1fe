// Stand-in: whether a special motion is ready is kept in a table of its own that tests set; the motions' stage
// state and robot lists are not read.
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
