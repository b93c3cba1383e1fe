// The turn step of the event layer's special unit motions, as the unit rules call it.
#pragma once

// Notes the call and runs the motions' per-turn countdown (TickMotionLevels, script/motions/special_motions.h).
void StepSpecialMotionCooldowns();
