// The cool-down of the special unit motions, stepped once at the end of every enemy phase.
#pragma once

void StepMotionCooldowns();
