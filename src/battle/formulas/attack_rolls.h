// The rolls of an attack step (each draws RollPercent once when it gets that far) and the barrier choice.
#pragma once
#include <cstdint>

#include "rules/providers/battle_side.h"
#include "battle/formulas/attack_formulas.h"
#include "battle/formulas/attack_step.h"

// Whether the attack is a critical; `crewSpirits` is the attacker's crew spirit word (0 in scripted battles).
bool RollCritical(const AttackStep& step, const BattleSide& attacker, int32_t am, const BattleSide& defender,
                  int32_t dm, uint32_t crewSpirits, const uint32_t* attackerAilments,
                  const uint32_t* defenderAilments);
// Whether the defender's shield blocks an attack of hit value `hit`.
bool RollShieldDefence(const AttackStep& step, const BattleSide& attacker, int32_t am, const BattleSide& defender,
                       int32_t dm, int32_t hit, const uint32_t* attackerAilments, const uint32_t* defenderAilments);
// Whether a defensive skill negates the attack; `skillId` gets the skill's id, else -1.
bool RollDefensiveSkill(const AttackStep& step, const BattleSide& attacker, int32_t am, const BattleSide& defender,
                        int32_t dm, int32_t hit, int32_t& skillId, const uint32_t* attackerAilments,
                        const uint32_t* defenderAilments);
// The barrier that acts on `incoming` damage: the defender robot's own row and its parts' rows that qualify, the
// one leaving the least damage (then the cheaper, then the earlier). No row: the damage whole, row 0, no bits.
BarrierOutcome ApplyBarrier(const AttackStep& step, const BattleSide& attacker, int32_t am, const BattleSide& defender,
                            int32_t dm, const uint32_t* defenderAilments, int32_t incoming);
