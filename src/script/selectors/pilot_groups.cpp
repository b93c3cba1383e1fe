#include "script/selectors/pilot_groups.h"

#include <algorithm>
#include <array>

namespace {

struct PilotGroupTable {
    std::array<PilotGroupPair, kPilotGroupPairCount> pairs{};
    std::size_t count = 0;
};

PilotGroupTable g_pilotGroups;

}  // namespace

void SetPilotGroupTable(std::span<const PilotGroupPair> pairs) {
    g_pilotGroups.count = std::min(pairs.size(), g_pilotGroups.pairs.size());
    std::copy_n(pairs.begin(), g_pilotGroups.count, g_pilotGroups.pairs.begin());
}

int32_t GetPilotGroup(int32_t pilotId) {
    if (pilotId == -1) return -1;
    for (std::size_t i = 0; i < g_pilotGroups.count; ++i) {
        if (g_pilotGroups.pairs[i].pilotId == pilotId) return g_pilotGroups.pairs[i].group;
    }
    return -1;
}
