// Stand-in: no map images and no unit-list cache exist.
#include "map/map_resources.h"

#include "app/standin_calls.h"

void ReloadLanguageImages() { NoteStandInCall("ReloadLanguageImages"); }
void ClearMapUnitListCache() {}
void ClearMapUnitListCacheAlt() { NoteStandInCall("ClearMapUnitListCacheAlt"); }
