// Stand-in: no motion effects to apply (the call is noted); only the special motion a test sets is ready, for any
// robot.
#include "map/motion_effects.h"

#include "map/motion_effects_standin.h"
#include "rules/rule_calls_standin.h"

namespace {

int32_t g_readySpecialMotion = 0;

}  // namespace

void ApplyMotionEffects(vela::mt::Coordinator*) { standin::NoteRuleCall("ApplyMotionEffects"); }

bool IsSpecialMotionReady(const RobotObject*, int32_t motion) {
    return g_readySpecialMotion != 0 && motion == g_readySpecialMotion;
}

namespace standin {

void SetReadySpecialMotion(int32_t motion) { g_readySpecialMotion = motion; }

}  // namespace standin
