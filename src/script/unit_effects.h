// The unit effect of event scripts: a spirit-style effect or a repair shown over one unit as map plates, with the
// spirit animation table and the repair animations. At most one unit effect exists at a time; main thread only.
#pragma once
#include <cstdint>
#include <span>

#include "script/lua/lua_host.h"

namespace vela::mt {
class Coordinator;
}
struct TagMapAnimation;

// A row of the spirit animation table (indexed by spirit command number 0 to 35).
struct SpiritAnimationRow {
    int32_t animationId = -1;
    int32_t nameIndex = 0;  // the spirit name shown as the caption
    uint8_t target = 0;     // 1: the squad's main unit is the target
    uint8_t gauge = 0;      // 1: the HP and EN gauges show the predicted change
};
inline constexpr int32_t kSpiritAnimationRows = 36;
// The row of the spirit number; row 0 (no animation) for a number outside the table.
const SpiritAnimationRow& GetSpiritAnimationRow(int32_t spirit);

inline constexpr int32_t kRepairFillAnimation = 56;
inline constexpr int32_t kRepairAnimation = 55;
// 56 for the fill operation (4), else 55.
int32_t RepairAnimationId(int32_t op);

// Plays one entry per spirit number over the unit's squad; false (nothing kept) when the unit sits in no squad, the
// animation cannot be made or it cannot start.
bool ShowUnitCommands(vela::mt::Coordinator* unit, std::span<const int32_t> spirits);
// Busy (1) until the animation has finished; then it is ended and released.
bool PollUnitEffect();
extern const ScriptContinuation kUnitEffectWait;

// Shows the repair of the unit's HP by the operation over its squad (gauges from HP now to HP after the change);
// false as ShowUnitCommands, and then nothing changes.
bool StartRepairEffect(vela::mt::Coordinator* unit, int32_t op, int32_t value, const char* caption);
// Busy until the animation has finished; then it is released and the HP change is applied.
bool PollRepairEffect();
extern const ScriptContinuation kRepairEffectWait;

// Drops the current unit effect (the soft reset; nothing when none).
void ReleaseUnitEffect();
// The current unit effect; null when none.
const TagMapAnimation* GetCurrentUnitEffect();
