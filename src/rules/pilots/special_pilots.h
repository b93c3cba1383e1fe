// Payouts and ranges that belong to a few pilots by id family rather than through an ability record.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

// The support range of the squad's slot-0 unit when its pilot is of the commanding family with a kill rank; else 1.
int32_t GetSpecialPilotSupportRange(rask::mt::TagDun* tag);
// The skill-chip payout percent: 100 for a pilot of the payout family with a kill rank, 50 without; 0 otherwise.
int32_t GetSkillChipBonus(vela::mt::Coordinator* unit);
// The money payout: 1 with outAmount 30000 and the pilot id for a pilot of the money family with a kill rank; else
// 0 with outAmount 0.
int32_t GetBonusMoney(vela::mt::Coordinator* unit, int32_t& outAmount, int32_t& outPilotId);
// The parts payout: 1 with outPartsId 54 and the pilot id for a pilot of the parts family with a kill rank; else 0
// (outputs untouched).
int32_t GetPartsBonus(vela::mt::Coordinator* unit, int32_t& outPartsId, int32_t& outPilotId);
