// Stand-in: the map has no mini information window, so there is no state to clear.
#include "map/mini_info.h"

void ResetMiniInfoWindowState() {}
