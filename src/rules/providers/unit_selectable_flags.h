// The map's per-unit selectable flags, renewed after the roster changed; the enemy pieces' marks are cleared.
#pragma once

void UpdateUnitSelectableFlags();
