// Test controls of the attack-values stand-in.
#pragma once
#include <cstdint>

#include "battle/formulas/attack_values.h"

namespace standin {
// Each setter affects just the object, or object and row, it is given; the value stays in force
// until it is set again or everything is reset.
void SetAdjacencyLinkCount(const rask::mt::TagDun* tag, int32_t count);
void SetRelatedSquadHitBonus(const rask::mt::TagDun* tag, int32_t bonus);
void SetCriticalBoost(const vela::mt::Coordinator* unit, bool on);
void SetBarrierCostPercent(const vela::mt::Coordinator* unit, int32_t percent);
void SetBarrierBonus(const vela::mt::Coordinator* unit, int32_t row, int32_t bonus);
void SetPartSkillTerm(const vela::mt::Coordinator* unit, int32_t term);
void SetPartAilmentImmunity(const vela::mt::Coordinator* unit, bool on);
void SetPartPilotAilmentResistance(const vela::mt::Coordinator* unit, bool on);
// Call between tests: the overrides are global and would otherwise carry over.
void ResetAttackValues();
}  // namespace standin
