// Stand-in: no motion effects to apply (the call is noted).
#include "map/motion_effects.h"

#include "rules/rule_calls_standin.h"

void ApplyMotionEffects(vela::mt::Coordinator*) { standin::NoteRuleCall("ApplyMotionEffects"); }
