// Stand-in: no additional content is mounted.
#include "script/add_on_lists.h"

#include "base/standin_calls.h"

void InitAddOnLists() {}
void ResetAddOnState() { NoteStandInCall("ResetAddOnState"); }
