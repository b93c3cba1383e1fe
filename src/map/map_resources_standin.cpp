// Stand-in: no unit-list cache exists.
#include "map/map_resources.h"

#include "base/standin_calls.h"

void ClearMapUnitListCache() {}
void ClearMapUnitListCacheAlt() { NoteStandInCall("ClearMapUnitListCacheAlt"); }
