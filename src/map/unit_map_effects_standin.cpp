// Stand-in: the phase start gives every squad of the side's groups one action (sides 0..3 for the player and ally
// phases, 4 and up for the enemy phase), a squad's map effect sequence ends at once (its step goes back to 0), a route
// move lands at once.
#include "map/unit_map_effects.h"

#include "data/squads/tag_registry.h"
#include "map/geometry/unit_grid.h"

namespace {
constexpr uint32_t kStandInActionsMask = 0x18;
constexpr uint32_t kStandInOneAction = 0x08;
}  // namespace

void PhaseStart(int32_t side) {
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        TagMapState& state = tag->State();
        if ((side >= 2) != (state.side >= 4)) continue;
        state.stateFlags = (state.stateFlags & ~kStandInActionsMask) | kStandInOneAction;
    }
}

void UpdateUnitMapEffects() {
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) tag->State().pendingAction = 0;
}

void StartUnitMove(rask::mt::TagDun* tag, int32_t x, int32_t y, int32_t, int32_t) {
    if (tag == nullptr) return;
    tag->SetMapXY(static_cast<int16_t>(x), static_cast<int16_t>(y));
    MarkUnitGridOutOfDate();
}
