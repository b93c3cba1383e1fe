// Test controls of the robot-seen and BGM-unlock stand-in.
#pragma once
#include <cstdint>

namespace standin {

// Calls since the last reset.
int32_t RobotSeenMarks();
int32_t UnitBgmUnlocks();
void ResetRobotSeen();

}  // namespace standin
