// Robot upgrade and effect accessors that the pilot and robot values build on.
#pragma once
#include <cstdint>

#include "rules/effects/effect_params.h"

// The maximum-Will bonus of the subject: effect types 38 and 39 plus the tactical-customisation bonus.
int32_t GetMaxWillBonus(const EffectSubject& subject);
// Rewrites the full-upgrade ability of the unit and of its linked units.
void RefreshFullUpgradeAbility(vela::mt::Coordinator* unit);
