// Stand-in: there is no map cursor; the cell stays where tests put it (0, 0 at start).
#include "data/squads/map_cursor.h"
#include "data/squads/map_cursor_standin.h"

namespace {
int32_t g_cursorX = 0;
int32_t g_cursorY = 0;
}  // namespace

void GetMapCursorCell(int32_t& x, int32_t& y) {
    x = g_cursorX;
    y = g_cursorY;
}

namespace standin {
void SetMapCursorCell(int32_t x, int32_t y) {
    g_cursorX = x;
    g_cursorY = y;
}
}  // namespace standin
