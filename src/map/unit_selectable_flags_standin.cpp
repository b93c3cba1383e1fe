// Stand-in: the map keeps no selectable flags yet; the call is noted.
#include "map/unit_selectable_flags.h"

#include "rules/rule_calls_standin.h"

void UpdateUnitSelectableFlags() { standin::NoteRuleCall("UpdateUnitSelectableFlags"); }
