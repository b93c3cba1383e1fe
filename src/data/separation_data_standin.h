// Test control of the separation-data stand-in.
#pragma once

namespace standin {

// What HasRobotAbilityFlagA / B answer for any unit.
bool& RobotAbilityFlags(int which);

}  // namespace standin
