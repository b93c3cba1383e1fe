// The game-progress values that windows print, capped to what their fields can show, and the switches that stand
// for permanently disabled options.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

// Money, at most 99,999,999.
int32_t GetMoneyCapped();
// The stage turn number and the total turn counter, at most 999 each.
int32_t GetTurnNumberCapped();
int32_t GetTotalTurnsCapped();
// The chips.
int32_t GetTacP();
// The combo count as a signed byte.
int32_t GetGameStateFlagByte();
bool IsGameFlag207Set();
bool IsGameFlag648Set();

// Always false: disabled options, and a unit filter that accepts nothing.
bool FeatureOffA();
bool FeatureOffB();
bool FeatureOffWrapped();
bool UnitPredicateFalse(vela::mt::Coordinator* unit);
