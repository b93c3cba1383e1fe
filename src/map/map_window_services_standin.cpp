// Stand-in: no map is shown.
#include "map/map_window_services.h"

void GetMapCursorScreenPos(float& x, float& y) {
    x = 0.0f;
    y = 0.0f;
}
