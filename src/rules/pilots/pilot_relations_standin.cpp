// Stand-in: no pilot is linked to its unit and every pilot counts as assigned, so panes show the ordinary values.
#include "rules/pilots/pilot_relations.h"

bool CanUnitUsePilotSkillsB(const vela::mt::Coordinator*) { return false; }
bool IsPilotUnassigned(const PilotObject*) { return false; }
