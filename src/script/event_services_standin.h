// Test controls of the event-services stand-in.
#pragma once
#include <cstdint>

namespace standin {
void SetFirstReadyMotionLevel(int32_t level);
// No motion ready.
void ResetEventServices();
}  // namespace standin
