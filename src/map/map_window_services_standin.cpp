// Stand-in: no map is shown; a request to hide its view goes nowhere.
#include "map/map_window_services.h"

void GetMapCursorScreenPos(float& x, float& y) {
    x = 0.0f;
    y = 0.0f;
}

void RequestMapViewHidden(bool) {}
