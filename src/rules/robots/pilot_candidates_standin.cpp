// Stand-in: the registration layer's boarding rules are not built, so no unit is a candidate unless a test names
// some.
#include "rules/robots/pilot_candidates.h"
#include "rules/robots/pilot_candidates_standin.h"

namespace {
std::vector<vela::mt::Coordinator*>& Candidates() {
    static std::vector<vela::mt::Coordinator*> units;
    return units;
}
}  // namespace

void standin::SetPilotCandidates(const std::vector<vela::mt::Coordinator*>& units) { Candidates() = units; }

int32_t vela::mt::CollectPilotCandidates(const Coordinator*, CoordinatorListMng&, CoordinatorListMng& out) {
    int32_t added = 0;
    for (vela::mt::Coordinator* unit : Candidates()) added += out.Append(unit) ? 1 : 0;
    return added;
}
