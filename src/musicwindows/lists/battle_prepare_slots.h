// Lookups of the battle preparation window's participant record: the unit of one of a side's three slots, and the
// unit a side acts with.
#pragma once
#include <cstdint>

#include "ui/providers/battle_prepare_window.h"

namespace vela::mt {
class Coordinator;
}

inline constexpr int32_t kBattlePrepareSides = 2;
inline constexpr int32_t kBattlePrepareSlotsPerSide = 3;

// The unit of slot `slot` (0..2) of side `side` (0 attacker, 1 defender): null outside those ranges, for a slot
// without squad, or for a slot whose index lies past its squad's slots.
vela::mt::Coordinator* GetBattlePrepareSlotUnit(const BattlePrepareRecord& record, int32_t side, int32_t slot);
// The unit a side acts with: slot 1 in the side's mode 1, slot 0 in any other mode. The participant record holds no
// mode of its own, so the caller gives the side's.
vela::mt::Coordinator* GetBattlePrepareActiveUnit(const BattlePrepareRecord& record, int32_t side, int32_t mode);
