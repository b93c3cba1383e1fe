// Stand-in: no pending map-view visibility request.
#include "map/map_loop.h"

void RequestMapViewHidden(bool) {}
