// What a battle tells a squad and a unit about how they fought (outcome kinds 2 to 8); the crews' achievement
// counters are kept by kind.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

void ReportTagBattleOutcome(rask::mt::TagDun* tag, int32_t kind);
void ReportUnitBattleOutcome(vela::mt::Coordinator* unit, int32_t kind);
