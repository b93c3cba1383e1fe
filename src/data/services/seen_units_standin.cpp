// Stand-in: no encyclopedia seen array yet; the marked pilot ids are remembered in a fixed table until the program
// ends (or the table is full).
#include "data/services/seen_units.h"

#include <array>

#include "data/coordinator.h"

namespace {
std::array<int32_t, 928> g_seen{};
size_t g_seenCount = 0;
}  // namespace

bool IsPilotSeen(int32_t pilotId) {
    if (pilotId == -1) return false;
    for (size_t i = 0; i < g_seenCount; ++i) {
        if (g_seen[i] == pilotId) return true;
    }
    return false;
}

void MarkUnitSeen(const vela::mt::Coordinator* unit) {
    const int32_t pilotId = vela::mt::Coordinator::GetPilotId(unit);
    if (pilotId == -1 || IsPilotSeen(pilotId) || g_seenCount == g_seen.size()) return;
    g_seen[g_seenCount++] = pilotId;
}
