// Stand-in: the skill slots and the own-ability byte stay as they are (the calls are noted); the rebuild from the
// definition is the refresh alone.
#include "rules/pilots/pilot_rebuild.h"

#include "rules/pilots/pilot_values.h"
#include "rules/rule_calls_standin.h"

void RebuildPilotSkillSlots(PilotObject*) { standin::NoteRuleCall("RebuildPilotSkillSlots"); }

void RebuildPilotFromDefinition(const EffectSubject& subject) {
    standin::NoteRuleCall("RebuildPilotFromDefinition");
    if (subject.unit != nullptr) RefreshPilotFromDefinition(subject.unit->pilot, kRefreshAll);
}

void AssignPilotAbility(PilotObject*) { standin::NoteRuleCall("AssignPilotAbility"); }
