// The target-candidate mark of a squad (kTargetCandidateMark of its map-state flags), set on each squad put in a
// candidate list; ClearTargetMarks clears it on every squad in play before the next list is built.
#pragma once
#include <cstdint>

#include "rules/ranges/target_lists.h"

namespace rask::mt {
class TagDun;
}

void SetCandidateMark(rask::mt::TagDun* tag);
bool HasCandidateMark(const rask::mt::TagDun* tag);
// Whether the squad stands on a map cell whose attack-range mark is set; false off the map.
bool IsOnAttackMarkedCell(const rask::mt::TagDun* tag);
