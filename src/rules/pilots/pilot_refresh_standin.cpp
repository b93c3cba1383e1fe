// Stand-in: the pilot's values are left as they are.
#include "rules/pilots/pilot_refresh.h"

void RefreshPilotFromDefinition(PilotObject*, int32_t) {}
