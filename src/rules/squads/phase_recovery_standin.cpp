// Stand-in: no phase recovery yet; the call is noted.
#include "rules/squads/phase_recovery.h"

#include "rules/rule_calls_standin.h"

void StartPhaseRecovery(rask::mt::TagDun*) { standin::NoteRuleCall("StartPhaseRecovery"); }
