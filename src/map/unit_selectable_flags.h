// The map's per-unit selectable flags, renewed after the roster changed.
#pragma once

void UpdateUnitSelectableFlags();
