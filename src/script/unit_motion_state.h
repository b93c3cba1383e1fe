// The event layer's special unit motions, as the robot ability rules ask about them.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

// Whether special motion `motion` is ready now; with `robot`, only when the motion's robot list holds it.
bool IsSpecialMotionReady(int32_t motion, const RobotObject* robot);
// Starts special motion `motion` in the mode (0 forward, 1 backward).
void ActivateMotion(int32_t motion, int32_t mode);
