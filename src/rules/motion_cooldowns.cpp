#include "rules/motion_cooldowns.h"

#include "script/special_motion_cooldowns.h"

void StepMotionCooldowns() { StepSpecialMotionCooldowns(); }
