// The event layer's unit service that the factory uses for a robot on sale: mode 0 adds a unit of the robot to the
// player's army (the preview unit), mode 8 removes it again.
#pragma once
#include <cstdint>

void AddOrRemoveRobotUnit(int32_t mode, int32_t robotId);
