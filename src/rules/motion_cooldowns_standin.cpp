// Stand-in: the special motions have no cool-down yet; the call is noted.
#include "rules/motion_cooldowns.h"

#include "rules/rule_calls_standin.h"

void StepMotionCooldowns() { standin::NoteRuleCall("StepMotionCooldowns"); }
