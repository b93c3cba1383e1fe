// Test controls of the motion-readiness stand-in.
#pragma once
#include <cstdint>

namespace standin {
// Makes the motion ready (for every robot); ResetUnitMotions makes none ready.
void SetSpecialMotionReady(int32_t motion, bool ready);
void ResetUnitMotions();
}  // namespace standin
