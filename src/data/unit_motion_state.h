// The event layer's special unit motions, as the robot ability rules and the map-action job ask about them
// (script/motions/special_motions.h).
#pragma once
#include <cstdint>

#include "data/coordinator.h"

// Whether special motion `motion` is ready now: its state entry enabled and, when it has a level, turns left; with
// `robot`, only when the motion's robot numbers hold the robot's.
bool IsSpecialMotionReady(int32_t motion, const RobotObject* robot);
// Activates motion `motion` (mode 0) or reverses it (mode 1); whether it did.
bool ActivateMotion(int32_t motion, int32_t mode);
