// Stand-in: the position commands do not remember a unit yet, so there is none to show.
#include "script/map_position.h"

void ShowLastPositionUnit() {}
