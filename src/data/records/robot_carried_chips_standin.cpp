// Stand-in: no field of the robot record holds carried chips yet, so a robot carries none.
#include "data/records/robot_drops.h"

int32_t GetRobotCarriedChips(const RobotObject*) { return 0; }
