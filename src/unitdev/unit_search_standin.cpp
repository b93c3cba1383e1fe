// Stand-in: there is no skill-route window yet.
#include "unitdev/unit_search.h"

#include "base/standin_calls.h"

void CloseSkillRouteWindow() { NoteStandInCall("CloseSkillRouteWindow"); }
