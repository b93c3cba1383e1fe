// Stand-in: no squad earns the bonus; the calls are noted.
#include "rules/units/tactical_wait.h"

#include "rules/rule_calls_standin.h"

int32_t HasTacticalWaitBonus(rask::mt::TagDun*) {
    standin::NoteRuleCall("HasTacticalWaitBonus");
    return 0;
}

void GrantTacticalWaitBonus(rask::mt::TagDun*) { standin::NoteRuleCall("GrantTacticalWaitBonus"); }
