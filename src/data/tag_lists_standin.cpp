// Stand-in: no data model, so there are no squads to list.
#include "data/tag_lists.h"

#include "app/flow/standin_calls.h"

void ClearTagSearchCache() {}
void ClearTagSearchCacheAlt() { NoteStandInCall("ClearTagSearchCacheAlt"); }
void ResetGlobalTagLists() { NoteStandInCall("ResetGlobalTagLists"); }
void BuildPlayerTagsForward() { NoteStandInCall("BuildPlayerTagsForward"); }
