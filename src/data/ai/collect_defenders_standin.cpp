// Stand-in: no rules for the members an attack may be directed at. The defender alone is collected, or the units a
// test lists.
#include "data/ai/collect_defenders.h"
#include "data/ai/collect_defenders_standin.h"

#include <utility>

namespace {
std::vector<vela::mt::Coordinator*> g_listed;
}  // namespace

namespace standin {
void SetCollectedDefenders(std::vector<vela::mt::Coordinator*> units) { g_listed = std::move(units); }
}  // namespace standin

int32_t CollectDefenders(vela::mt::Coordinator* attacker, vela::mt::Coordinator* defender, int32_t weaponSlot,
                         std::span<vela::mt::Coordinator*, kMaxDefenders> out) {
    if (attacker == nullptr || defender == nullptr || weaponSlot < 0) return 0;
    if (g_listed.empty()) {
        out[0] = defender;
        return 1;
    }
    int32_t n = 0;
    for (vela::mt::Coordinator* unit : g_listed) {
        if (n < kMaxDefenders) out[static_cast<std::size_t>(n++)] = unit;
    }
    return n;
}
