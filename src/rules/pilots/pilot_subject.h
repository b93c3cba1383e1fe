// Finding the unit and squad in play that carry a pilot, for the pilot's effect context.
#pragma once
#include "rules/effects/effect_params.h"

// The squad in play whose slot-0 unit carries the pilot (as its own pilot, or, with crew, anywhere in its crew);
// the null subject when none.
EffectSubject FindPilotSubjectInPlay(const PilotObject* pilot, bool withCrew);
// The unit's effect context of the pilot's subject; null without one.
UnitEffectParams* PilotContextInPlay(const PilotObject* pilot, bool withCrew);
