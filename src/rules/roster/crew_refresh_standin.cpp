// Stand-in: the refresh is only noted.
#include "rules/roster/crew_refresh.h"

#include "rules/rule_calls_standin.h"

void RefreshCrew(vela::mt::Coordinator*) { standin::NoteRuleCall("RefreshCrew"); }
