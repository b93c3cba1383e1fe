// What a battle tells a unit about how it fought (outcome kinds 2 to 8). Each pilot of the unit's crew keeps two
// counters of its career from them: the battles it fought (kind 2) and the battles in which it destroyed a target
// (kind 8); the other kinds count nothing.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

inline constexpr int32_t kReportKindFought = 2;
inline constexpr int32_t kReportKindDestroyed = 8;

// The crew's counter of the kind + 1, at most 99999 (careerCounterA for kind 2, careerCounterB for kind 8).
void ReportUnitBattleOutcome(vela::mt::Coordinator* unit, int32_t kind);
