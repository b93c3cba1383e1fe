// Stand-in: the position commands do not remember a unit yet, so there is none to show, and the cursor position
// table is not read, so no pilot has a cursor cell.
#include "script/map_position.h"

void ShowLastPositionUnit() {}

bool FindPilotCursorCell(int32_t, int32_t&, int32_t&, bool&, bool&) { return false; }
