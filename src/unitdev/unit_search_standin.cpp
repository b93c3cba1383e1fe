// Stand-in: there are no unit-search windows yet.
#include "unitdev/unit_search.h"

#include "base/standin_calls.h"

void CopySearchKeyLists() { NoteStandInCall("CopySearchKeyLists"); }
