// Stand-in: the data model carries out no combination or separation and keeps no unit-command context; the change
// performs nothing and the unit always acts from the map.
#include "unitdev/records/shape_change_services.h"

vela::mt::Coordinator* PerformShapeChange(int32_t, CoordinatorListMng&) { return nullptr; }

int32_t UnitCommandContextMode() { return 1; }
