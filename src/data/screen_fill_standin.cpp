// Stand-in: nothing to draw.
#include "data/screen_fill.h"

void DrawPendingScreenFillDefault() {}
