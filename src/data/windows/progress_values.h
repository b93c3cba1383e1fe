// The game-progress values that windows print, capped to what their fields can show, and the switches that stand
// for permanently disabled options.
#pragma once
#include <cstdint>

#include "data/progress_display.h"

namespace vela::mt {
class Coordinator;
}

// The total turn counter, at most 999 (the money, stage turn, chips and combo byte: data/progress_display.h).
int32_t GetTotalTurnsCapped();
bool IsGameFlag207Set();
bool IsGameFlag648Set();

// Always false: disabled options, and a unit filter that accepts nothing.
bool FeatureOffA();
bool FeatureOffB();
bool FeatureOffWrapped();
bool UnitPredicateFalse(vela::mt::Coordinator* unit);
