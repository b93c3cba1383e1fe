// Test controls of the event-services stand-in.
#pragma once
#include <cstdint>
#include <vector>

namespace vela::mt {
class Coordinator;
}

namespace standin {
void SetFirstReadyMotionLevel(int32_t level);
struct SpiritListCall {
    vela::mt::Coordinator* unit;
    std::vector<uint8_t> commands;
};
const std::vector<SpiritListCall>& SpiritListCalls();
// No motion, no calls.
void ResetEventServices();
}  // namespace standin
