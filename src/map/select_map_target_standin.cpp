// Stand-in: the map target selection window does not exist, so no window is choosing.
#include "map/select_map_target.h"

int32_t GetSelectMapTargetMode(const KZT_UITask*) { return 0; }
