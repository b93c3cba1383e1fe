// Stand-in: there are no unit-search windows and no skill-route window yet.
#include "unitdev/unit_search.h"

#include "base/standin_calls.h"

void CopySearchKeyLists() { NoteStandInCall("CopySearchKeyLists"); }
void CloseSkillRouteWindow() { NoteStandInCall("CloseSkillRouteWindow"); }
