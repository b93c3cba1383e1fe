// Test controls of the unit-motion stand-in.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace standin {
// Makes the motion ready (for every robot); ResetUnitMotions makes none ready.
void SetSpecialMotionReady(int32_t motion, bool ready);
void ResetUnitMotions();
// The (motion, mode) pairs ActivateMotion was called with, in order; ResetUnitMotions clears them.
const std::vector<std::pair<int32_t, int32_t>>& ActivatedMotions();
}  // namespace standin
