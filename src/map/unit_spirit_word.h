// The spirit flag word of the record a unit's pilot link points to, which the spirit windows compare with the
// crew's active effects.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

// The 32-bit spirit flag word (bit n - 1 = effect n); 0 without one.
uint32_t GetUnitPilotSpiritWord(const vela::mt::Coordinator* unit);
