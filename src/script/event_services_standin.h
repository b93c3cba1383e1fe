// Test controls of the event-services stand-in.
#pragma once
#include <cstdint>
#include <vector>

namespace vela::mt {
class Coordinator;
}

namespace standin {
// The relation mask of a side (bit s: the side targets side s).
void SetSideRelationMask(int32_t side, uint16_t mask);
void SetFirstReadyMotionLevel(int32_t level);
struct SpiritListCall {
    vela::mt::Coordinator* unit;
    std::vector<uint8_t> commands;
};
const std::vector<SpiritListCall>& SpiritListCalls();
// Masks back to their defaults (every side targets the sides outside its group), no motion, no calls.
void ResetEventServices();
}  // namespace standin
