// Stand-in: no map is shown.
#include "map/map_cursor.h"

void GetMapCursorScreenPos(float& x, float& y) {
    x = 0.0f;
    y = 0.0f;
}
