// Stand-in: no glyphs to draw with.
#include "script/text_draw.h"

void DrawTextAt720p(const char*, float, float, float, uint32_t, int) {}
