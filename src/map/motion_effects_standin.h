// Test control of the motion stand-in: which special motion answers ready.
#pragma once
#include <cstdint>

namespace standin {

// Motion `motion` is ready for every robot from now on (0: none).
void SetReadySpecialMotion(int32_t motion);

}  // namespace standin
