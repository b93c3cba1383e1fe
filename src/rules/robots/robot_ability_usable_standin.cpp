// Stand-in: every ability position is usable (the motion and Will rules of abilities are not built yet).
#include "rules/robots/robot_values.h"

bool IsRobotAbilityPositionUsable(const RobotObject*, const PilotObject*, int32_t) { return true; }
