/*
 * Forwards the step to StepSpecialMotionCooldowns and holds no counters itself.
 */
#include "rules/motion_cooldowns.h"

#include "rules/providers/special_motion_cooldowns.h"

void StepMotionCooldowns() { StepSpecialMotionCooldowns(); }
