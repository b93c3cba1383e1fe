// Stand-in: there are no linked units yet; the call is noted.
#include "rules/robots/unit_links.h"

#include "rules/rule_calls_standin.h"

int32_t ApplyToLinkedUnits(vela::mt::Coordinator*, int32_t, int32_t) {
    standin::NoteRuleCall("ApplyToLinkedUnits");
    return 0;
}
