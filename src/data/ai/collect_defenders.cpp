// The units an attack may be directed at: the defender alone, as no rule names other members of its squad that the
// attacker may choose instead (docs/unspecified.md).
#include "data/ai/collect_defenders.h"

int32_t CollectDefenders(vela::mt::Coordinator* attacker, vela::mt::Coordinator* defender, int32_t weaponSlot,
                         std::span<vela::mt::Coordinator*, kMaxDefenders> out) {
    if (attacker == nullptr || defender == nullptr || weaponSlot < 0) return 0;
    out[0] = defender;
    return 1;
}
