// Stand-in: the special motions keep no cool-downs yet; the call is noted.
#include "script/special_motion_cooldowns.h"

#include "rules/rule_calls_standin.h"

void StepSpecialMotionCooldowns() { standin::NoteRuleCall("StepSpecialMotionCooldowns"); }
