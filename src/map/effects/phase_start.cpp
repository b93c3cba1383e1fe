// The phase start: every squad gets one action and its multi-action count cleared, then the acting side's squads get
// their action count.
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/providers/unit_map_effects.h"
#include "rules/squad_queries.h"

namespace {

constexpr uint32_t kActionsShift = 3;
constexpr uint32_t kActionsMask = 3u << kActionsShift;
constexpr uint32_t kOneAction = 1u << kActionsShift;
constexpr uint8_t kComputerControlled = 0x1;

// The sides that act in a phase: the player's side alone, sides 0 to 3, or sides 4 to 31.
uint32_t SideMaskOf(int32_t side) {
    if (side == 0) return 0x1u;
    if (side == 1) return 0xFu;
    return ~0xFu;
}

}  // namespace

void PhaseStart(int32_t side) {
    const rask::mt::TagSnapshot tags = rask::mt::TagsInList(rask::mt::AllTagList());
    for (rask::mt::TagDun* tag : tags) {
        TagMapState& state = tag->State();
        state.stateFlags = (state.stateFlags & ~kActionsMask) | kOneAction;
        rask::mt::ResetTagMultiActionCount(tag);
    }
    const uint32_t mask = SideMaskOf(side);
    for (rask::mt::TagDun* tag : tags) {
        TagMapState& state = tag->State();
        if (state.side >= 32 || (mask >> state.side & 1u) == 0) continue;
        if (side != 0 && (state.aiBits & kComputerControlled) == 0) continue;
        const auto count = static_cast<uint32_t>(rask::mt::GetActionCount(tag));
        state.stateFlags = (state.stateFlags & ~kActionsMask) | (count << kActionsShift & kActionsMask);
    }
}
