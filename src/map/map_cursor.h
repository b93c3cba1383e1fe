// The map cursor as the windows over the map see it.
#pragma once

// The map cursor's position on screen in reference pixels; (0, 0) when no map is shown.
void GetMapCursorScreenPos(float& x, float& y);
