// Stand-in: there is no terrain (every cell has height 0).
#include "data/squads/units_on_map.h"

float GetMapCellHeight(int32_t, int32_t) { return 0.0f; }
