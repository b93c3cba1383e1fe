// The expiry of spirit effects: the events (timings 0..10) that consume the flags spirit commands set. A flag of a
// single-target command is consumed one holding at a time: in one unit-level call only the first crew member
// (main pilot first) that holds it loses it; any other flag is cleared on every holder.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

namespace rask::mt {
class TagDun;
}

// Timings: 0 phase start of the squad's phase, 1 phase end, 2..8 battle outcomes, 9 end of the squad's action,
// 10 end of its move.
inline constexpr int32_t kTimingPhaseStart = 0;
inline constexpr int32_t kTimingPhaseEnd = 1;
inline constexpr int32_t kTimingEndAction = 9;
inline constexpr int32_t kTimingEndMove = 10;

// Mode-word bit 10 of a squad's map state: the squad is in a battle (set by the battle execution).
inline constexpr uint32_t kTagModeBattleBit = 1u << 10;

// Unit level: clears the expiry marks, then works on the unit's crew.
void ExpireUnitSpiritEffects(vela::mt::Coordinator* unit, int32_t timing);
// Squad level: over the crew of the squad's first unit.
void ExpireTagSpiritEffects(rask::mt::TagDun* tag, int32_t timing);
// Clears the index on the pilot, honouring the expiry marks of the current unit-level call.
void ExpireSpiritFlagOnce(PilotObject* pilot, int32_t index);
