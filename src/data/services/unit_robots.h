// Units switched to the robot form that the shape-change state holder counts as current.
#pragma once

class CoordinatorListMng;

// Each unit whose robot is not in its current form is switched to the first related robot id that the holder marks
// current; true when a unit changed or was reported as blocked.
bool NormaliseUnitRobots(CoordinatorListMng& units);
