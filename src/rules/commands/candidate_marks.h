// The target-candidate mark of a squad (bit 0x20 of its map-state flags), set on each squad put in a candidate list
// and cleared on every squad in play before the next list is built.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}

// Clears the mark of every squad in play.
void ClearCandidateMarks();
void SetCandidateMark(rask::mt::TagDun* tag);
bool HasCandidateMark(const rask::mt::TagDun* tag);
// Whether the squad stands on a map cell whose attack-range mark is set; false off the map.
bool IsOnAttackMarkedCell(const rask::mt::TagDun* tag);
