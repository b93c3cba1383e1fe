// The cool-downs of the event layer's special unit motions.
#pragma once

// One cool-down step: every enabled motion with a positive cool-down counts down by one, and a motion whose
// cool-down reaches 0 is ready again.
void StepSpecialMotionCooldowns();
