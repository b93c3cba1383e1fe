// Stand-in: the reset is only noted.
#include "rules/roster/pilot_resets.h"

#include "rules/rule_calls_standin.h"

void ResetPilotForNewGame(PilotObject*, uint32_t) { standin::NoteRuleCall("ResetPilotForNewGame"); }
