/*
 * Sets and tests one flag in a squad's map state and reads the attack mark of its cell; a null
 * squad is skipped or answers false.
 */
#include "rules/commands/candidate_marks.h"

#include "data/squads/tag_dun.h"
#include "data/onmap/map_grid.h"

void SetCandidateMark(rask::mt::TagDun* tag) {
    if (tag != nullptr) tag->State().stateFlags |= kTargetCandidateMark;
}

bool HasCandidateMark(const rask::mt::TagDun* tag) {
    return tag != nullptr && (tag->State().stateFlags & kTargetCandidateMark) != 0;
}

bool IsOnAttackMarkedCell(const rask::mt::TagDun* tag) {
    if (tag == nullptr) return false;
    const MapCell* cell = GetMapGrid().At(tag->State().x, tag->State().y);
    return cell != nullptr && cell->attackMark != 0;
}
