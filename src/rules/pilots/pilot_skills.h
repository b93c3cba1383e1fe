// Pilot skill queries over the effective skill slots, as the effect engine reads them.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

inline constexpr int32_t kPilotSkillSlotCount = 30;

// Slots 0..7 whose definition "skill" row has a non-zero first skill id.
bool IsDefinitionSkillSlot(const PilotObject* pilot, int32_t slot);
// A definition slot, or one whose effective id is non-zero.
bool IsSkillSlotUsed(const PilotObject* pilot, int32_t slot);
// The level of the pilot's skill of the group (walking the used slots); 0 when none.
int32_t GetPilotSkillLevelByGroup(const PilotObject* pilot, int32_t group);
// The level of the pilot's skill in the group of skill id `skillId`; 0 when none.
int32_t PilotHasSkill(const PilotObject* pilot, int32_t skillId);
