// The crew spirit flags that the spirit windows' plan leaves in a unit's group record, which the spirit-effect icons
// compare with the crew's active flags (GetCrewSpiritFlags) to show what the plan changes.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

// The cached 32-bit crew spirit flag word of the unit's group record (byte 84); 0 without unit or record. It has the
// layout of the pilots' active words: a spirit code sets SpiritFlagMask(code), the bit numbered by the spirit
// flag-bit table (bit n - 1 for table value n).
uint32_t GetUnitPilotSpiritWord(const vela::mt::Coordinator* unit);
