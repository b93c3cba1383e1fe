#include "rules/commands/candidate_marks.h"

#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "map/map_grid.h"
#include "rules/effects/tag_walk.h"

namespace {

constexpr uint32_t kCandidateMarkBit = 0x20;

}  // namespace

void ClearCandidateMarks() {
    ForEachTagOf(rask::mt::InPlayTagList(), [](rask::mt::TagDun* tag) {
        tag->State().stateFlags &= ~kCandidateMarkBit;
        return false;
    });
}

void SetCandidateMark(rask::mt::TagDun* tag) {
    if (tag != nullptr) tag->State().stateFlags |= kCandidateMarkBit;
}

bool HasCandidateMark(const rask::mt::TagDun* tag) {
    return tag != nullptr && (tag->State().stateFlags & kCandidateMarkBit) != 0;
}

bool IsOnAttackMarkedCell(const rask::mt::TagDun* tag) {
    if (tag == nullptr) return false;
    const MapCell* cell = GetMapGrid().At(tag->State().x, tag->State().y);
    return cell != nullptr && cell->attackMark != 0;
}
