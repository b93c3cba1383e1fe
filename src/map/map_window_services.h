// What the windows over the map ask of the map phase: where the cursor is.
#pragma once

// The map cursor's position on screen in reference pixels; (0, 0) when no map is shown.
void GetMapCursorScreenPos(float& x, float& y);
