// Test control of the boarding-candidates stand-in.
#pragma once
#include <vector>

#include "rules/robots/pilot_candidates.h"

namespace standin {

// The units every collection appends (none after a reset).
void SetPilotCandidates(const std::vector<vela::mt::Coordinator*>& units);

}  // namespace standin
