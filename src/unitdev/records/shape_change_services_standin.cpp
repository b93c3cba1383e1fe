// Stand-in: the data model keeps no unit-command context; the unit always acts from the map.
#include "unitdev/records/shape_change_services.h"

int32_t UnitCommandContextMode() { return 1; }
