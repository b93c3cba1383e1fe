// Stand-in: the reset is only noted.
#include "rules/roster/unit_status_reset.h"

#include "rules/rule_calls_standin.h"

void ClearUnitAilmentsAndStatus(vela::mt::Coordinator*) { standin::NoteRuleCall("ClearUnitAilmentsAndStatus"); }
