// What the think routines are built from: the candidate list of the acting unit narrowed to its strike reach, the
// preference for the targets of the unit's focus group, the narrowing by hit chance, and the module flag that lets
// the map-weapon decision follow its preparation.
#pragma once
#include <cstdint>

namespace vela::mt {
class CListUnit;
}

// Builds the candidates of the AI's current unit; unless the record lets it move freely (flag bit 3 clear with
// moving allowed), keeps those within its strike reach, or the nearest when none is.
void BuildTargetsInReach(vela::mt::CListUnit* candidates);
// Focus group g (1..15): the candidates that the group's members who already attacked have chosen, the one chosen by
// the member of the lowest robot value first.
void PreferFocusGroup(vela::mt::CListUnit* candidates, int32_t group);
// The record's reach level (1: 40 %, 2: 60 %, else 80 %): the candidates some weapon reaches with that hit chance
// (the best level any weapon reached when lower); the list stays whole when no candidate is reached.
void KeepByHitChance(vela::mt::CListUnit* candidates);
// Set by ThinkPrepareMapWeapon when the map weapons may be evaluated.
bool IsMapWeaponReady();
