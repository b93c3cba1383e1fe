// The four protagonist values kept in the game progress record (one per protagonist definition 370..373), each
// 0..400, and what the battle reads of them: a tier and a protagonist stat.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

inline constexpr int16_t ProtagonistBaseTable[4] = {50, 40, 45, 45};

// 0..3 for the protagonist definitions 370..373; -1 for any other pilot or none.
int32_t GetProtagonistIndex(const PilotObject* pilot);
// Value += delta, clamped to 0..400: 0, or -1 for an index outside 0..3.
int32_t AddProtagonistValue(int32_t index, int32_t delta);
// The same for the pilot's index: -1 when the pilot is no protagonist.
int32_t AddPilotProtagonistValue(const PilotObject* pilot, int32_t delta);
// Value := clamp(value, 0, 400): 0, or -1 for an index outside 0..3.
int32_t SetProtagonistValue(int32_t index, int32_t value);
// The stored value; -1 for other pilots or an id without a pilot.
int32_t GetPilotProtagonistValue(const PilotObject* pilot);
int32_t GetProtagonistValueById(int32_t pilotId);
// The value of the unit's main pilot; 65535 without one (or for a pilot that is no protagonist).
uint16_t GetUnitProtagonistValue(const vela::mt::Coordinator* unit);
// (value - 20) / 4 truncated toward zero; 0 for a negative value or a pilot that is no protagonist.
int32_t GetProtagonistValueTier(const PilotObject* pilot);
// Level / 10 + the base of the index; -1 for an index outside 0..3.
int32_t GetProtagonistStat(int32_t index, const PilotObject* pilot);
