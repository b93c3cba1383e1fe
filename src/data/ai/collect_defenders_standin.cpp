// Stand-in: no choosable-member rules. The defenders are the units in the defender squad's slots, in slot order,
// whatever the weapon.
#include "data/ai/collect_defenders.h"

#include "data/coordinator.h"
#include "data/squads/tag_dun.h"

int32_t CollectDefenders(vela::mt::Coordinator* attacker, vela::mt::Coordinator* defender, int32_t weaponSlot,
                         std::span<vela::mt::Coordinator*, kMaxDefenders> out) {
    if (attacker == nullptr || defender == nullptr || weaponSlot < 0) return 0;
    rask::mt::TagDun* squad = defender->owner;
    if (squad == nullptr) {
        out[0] = defender;
        return 1;
    }
    int32_t n = 0;
    for (int32_t slot = 0; slot < squad->SlotCount() && n < kMaxDefenders; ++slot) {
        if (vela::mt::Coordinator* unit = squad->SlotAt(slot)) out[static_cast<std::size_t>(n++)] = unit;
    }
    return n;
}
