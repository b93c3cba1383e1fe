// Stand-in: the registration layer's boarding rules are not built, so no unit is a candidate.
#include "rules/robots/pilot_candidates.h"

int32_t CollectPilotCandidates(vela::mt::Coordinator*, CoordinatorListMng&, CoordinatorListMng&) { return 0; }
