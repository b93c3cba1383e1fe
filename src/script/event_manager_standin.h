// Test control of the event-manager stand-in.
#pragma once
#include <cstdint>
#include <vector>

namespace standin {

// The kinds of the event checks armed since the last reset, in order.
const std::vector<int32_t>& ArmedEventChecks();
void ResetArmedEventChecks();

}  // namespace standin
