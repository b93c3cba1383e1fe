// Small grants that a map command or sequence hands to a squad, and two pilot skill tests. The grants raise flags
// of the game-state flag word so that the map phase refreshes what changed.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

struct SkPriRow;

// Game-state flags raised here and by the part restores.
inline constexpr uint32_t kGameStateExtraAction = 0x1;
inline constexpr uint32_t kGameStateRestored = 0x2;
inline constexpr uint32_t kGameStateSpiritGranted = 0x4;

// The target squad's action counter (state-flag bits 3-4) becomes 1 when it is 0; then game-state flag 0x1 either
// way. The user squad is not read.
void GrantExtraAction(rask::mt::TagDun* user, rask::mt::TagDun* target);
// Spirit effects 7 and 3 on the pilot of the target squad's slot-0 unit (when there is one); then game-state flag
// 0x4 either way.
void GrantDoubleSpiritEffects(rask::mt::TagDun* user, rask::mt::TagDun* target);
// 1 when the pilot has skill id 16, its Will reaches the threshold (130, or the unit's effect type 114 total when
// that is non-zero) and its unit (found by pilot id among the data model's units) is active in its group and not
// absent; else 0.
int32_t IsWillSkillActive(const PilotObject* pilot);
// The "sk-pri" row of the index; null outside the table or without master data.
const SkPriRow* GetSkPriRow(int32_t index);
