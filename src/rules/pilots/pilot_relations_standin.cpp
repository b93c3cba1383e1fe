// Stand-in: every pilot counts as assigned, so the kill-count pane shows the count.
#include "rules/pilots/pilot_relations.h"

bool IsPilotUnassigned(const PilotObject*) { return false; }
