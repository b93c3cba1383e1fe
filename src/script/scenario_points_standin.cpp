// Stand-in: no scenario's points are obtained.
#include "script/scenario_points.h"

bool IsScenarioPointsObtained() { return false; }
