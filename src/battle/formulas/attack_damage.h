// The damage of an attack: base damage from the attacker's pilot, Will and weapon on the defender's terrain; raw
// damage after armour, terrain defence, the class term and the surround (at least 10); the damage of one hit of a
// battle step; and the hit chance estimated outside battle. Every step is 32-bit integer arithmetic with truncating
// division where it is written, worked in 64 bits and held to the 32-bit range.
#pragma once
#include <cstdint>

#include "rules/providers/battle_side.h"
#include "battle/formulas/attack_participant.h"
#include "battle/formulas/attack_step.h"

int32_t ComputeBaseDamage(const AttackUnit& attacker, const WeaponRecord* weapon, const AttackUnit& defender,
                          const uint32_t* attackerAilments);
// realBattle 1 applies the defender squad's surround percent.
int32_t ComputeRawDamage(const AttackUnit& attacker, const WeaponRecord* weapon, const AttackUnit& defender,
                         int32_t realBattle, const uint32_t* attackerAilments, const uint32_t* defenderAilments);

// The damage of one hit of the attacker side's participant on the defender side's. `skillOutcome` is the defensive
// skill's outcome (3: it negated the hit, `skillId` names the skill); `hit` is the step's hit chance pair. Draws
// the critical roll, then the shield roll.
DamageRecord ComputeDamage(const AttackStep& step, const BattleSide& attacker, int32_t am, const BattleSide& defender,
                           int32_t dm, HitChancePair hit, int32_t skillOutcome, int32_t skillId,
                           const uint32_t* attackerAilments, const uint32_t* defenderAilments);

// The hit chance outside battle (halve 2 halves it), at least 0: 0 when the defender's crew has spirit 3, 400 when
// the attacker's has spirit 7.
int32_t EstimateHitChance(vela::mt::Coordinator* attacker, const WeaponRecord* weapon, vela::mt::Coordinator* defender,
                          RobotObject* defenderRobot, int32_t halve);
