// One participant of an attack as the formulas read it: squad, unit, robot and pilot, and the unit-rule values the
// formulas take of it (each null-safe: a missing record reads as neutral).
#pragma once
#include <cstdint>

#include "rules/providers/battle_side.h"

struct UnitEffectParams;

struct AttackUnit {
    rask::mt::TagDun* tag = nullptr;
    vela::mt::Coordinator* unit = nullptr;
    RobotObject* robot = nullptr;
    PilotObject* pilot = nullptr;
};

// The participant `member` of a side.
AttackUnit MemberOf(const BattleSide& side, int32_t member);
// A squad and unit with the unit's robot and pilot.
AttackUnit UnitOf(rask::mt::TagDun* tag, vela::mt::Coordinator* unit);

// 64-bit product held to the 64-bit range (each step is then clamped to 32 bits where it is stored).
int64_t MulWide(int64_t a, int64_t b);

// value x percent / 100, worked in 64 bits and held to 32.
int32_t ApplyPercent(int32_t value, int64_t percent);
// The attacker's damage spirits: x2 with spirit 1, x2 + a fifth with spirit 2 (which wins).
int32_t ApplyDamageSpirits(int32_t damage, uint32_t attackerSpirits);

// Pilot stat n (1..6) and effective Will with the participant's ailment state; 0 without a pilot.
int32_t PilotStat(const AttackUnit& who, int32_t n, const uint32_t* ailments);
int32_t EffectiveWill(const AttackUnit& who, const uint32_t* ailments);
// The protagonist bonus (0 for other pilots) and setting (-1 for other pilots).
int32_t HeroBonus(const AttackUnit& who);
int32_t HeroSetting(const AttackUnit& who);
// The level of a pilot skill, 0 without it.
int32_t SkillLevel(const AttackUnit& who, int32_t skill);
// The robot class value (definition byte 85); 0 without a robot.
int32_t RobotClass(const AttackUnit& who);
// The crew's spirit flag word, and whether the squad's crew has spirit effect n.
uint32_t CrewSpiritWord(const AttackUnit& who);
bool SquadCrewHasSpirit(const AttackUnit& who, int32_t index);
// Whether the squad stands where its cell's terrain row counts: a terrain value of 2 or a position kind not 0.
bool OnTerrainThatCounts(const AttackUnit& who);
// The squad's runtime flag bit n (false without a squad); whether it is an active player squad.
bool SquadRuntimeFlag(const AttackUnit& who, int32_t bit);
bool IsActivePlayer(const AttackUnit& who);
// The parts' skill term when it is positive, else 0.
int32_t PositiveSkillTerm(const AttackUnit& who);
// The robot's data byte 102 bit 7 (it bears a shield) and byte 105 bit 6 (damage taken to a tenth).
bool BearsShield(const AttackUnit& who);
bool TakesTenthDamage(const AttackUnit& who);
// The robot's own barrier row (data byte 133, low six bits) and defensive-skill kind (byte 134 bits 3-6).
int32_t OwnBarrierRow(const AttackUnit& who);
int32_t DefensiveSkillKind(const AttackUnit& who);

// The battle effect contexts of an attacker and a defender participant (null when none).
struct BattleContexts {
    UnitEffectParams* attacker = nullptr;
    UnitEffectParams* defender = nullptr;
};
BattleContexts GetBattleContexts(const BattleSide& attacker, int32_t am, const BattleSide& defender, int32_t dm);
