// Rebuilding a pilot's skills and own ability, as the pilot values call them after a level or kill-rank change.
#pragma once
#include "rules/effects/effect_params.h"

// Rebuilds the pilot's definition and effective skill slots (for its unit among the director's units).
void RebuildPilotSkillSlots(PilotObject* pilot);
// Skill slots, spirit slots and the skill and spirit overrides of the subject's pilot, then the refresh from the
// definition.
void RebuildPilotFromDefinition(const EffectSubject& subject);
// Sets the pilot's own-ability byte from its id family.
void AssignPilotAbility(PilotObject* pilot);
