// Unit-rule values the attack formulas read: link and related-squad hit terms, the debuff level, the critical boost
// and its multiplier, the power modes, the barrier cost percent and bonus, and the parts' skill term, and the parts'
// ailment immunity and pilot-ailment resistance. The link count, the related-squad term, the critical boost, the
// barrier bonus and the parts' skill term, immunity and resistance are neutral (0 or false): no rule of the game
// raises them (docs/unspecified.md).
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

// Squads of the same side within distance 1, the squad itself included, whose unit qualifies for the link bonus.
int32_t GetAdjacencyLinkCount(const rask::mt::TagDun* tag);
// The hit term the squad gets from related squads.
int32_t GetRelatedSquadHitBonus(const rask::mt::TagDun* tag);
// The squad's debuff level 0..20 (its attacked count); 0 when its unit's parts give surround immunity.
int32_t GetDebuffLevel(const rask::mt::TagDun* tag);
bool HasCriticalBoost(const vela::mt::Coordinator* unit);
// The damage percent of the robot's power mode 0 (A) or 1 (B), the first or second Will-driven system at its main
// pilot's Will, when the robot has it and the pilot can use it; 0 when it does not apply.
int32_t GetRobotPowerModePercent(const vela::mt::Coordinator* unit, int32_t mode);
// Critical damage percent of the attacker squad: 125, or 140 with the TAC option while charged (provided by the TAC
// customisation, unitdev/rules/tac_customise.cpp).
int32_t GetCriticalMultiplier(rask::mt::TagDun* tag);
// 50 or 100: the percent of a barrier's EN cost the unit pays (50 with custom bonus kind 7).
int32_t GetBarrierCostPercent(const vela::mt::Coordinator* unit);
// The effect engine's bonus amount for one barrier row of the unit.
int32_t GetBarrierBonus(const vela::mt::Coordinator* unit, int32_t row);
// The skill term of the unit's parts (added to its own rolls, taken from the opponent's).
int32_t GetPartSkillTerm(const vela::mt::Coordinator* unit);
// Whether the unit's parts make it immune to status ailments, and whether they make its pilot resist the
// pilot-side ones.
bool HasPartAilmentImmunity(const vela::mt::Coordinator* unit);
bool HasPartPilotAilmentResistance(const vela::mt::Coordinator* unit);
