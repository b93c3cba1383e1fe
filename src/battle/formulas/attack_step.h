// What one attack step of the battle calculation hands the attack formulas: the step's row of fixed outcomes, the
// battle's mode, and the damage record the step fills.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// Fixed outcomes for one step of an event battle or a simulation; 0 leaves a rule alone.
struct BattleScriptOverride {
    std::array<int32_t, 14> words{};
};
// The words the attack formulas read.
inline constexpr int32_t kOverrideForcedDamage = 1;       // 1: the damage is word 11
inline constexpr int32_t kOverrideDefensiveSkill = 3;     // 1 always, 2 chance 100, 3 never
inline constexpr int32_t kOverrideShield = 4;             // 1 always, 2 chance 100, 3 never
inline constexpr int32_t kOverrideCritical = 5;           // 1 always, 2 chance 100, 3 never
inline constexpr int32_t kOverrideNoBarrier = 6;          // 1: no barrier acts
inline constexpr int32_t kOverrideForcedDamageValue = 11;

struct AttackStep {
    const BattleScriptOverride* overrides = nullptr;  // the step's row; null: no fixed outcome
    bool scripted = false;     // scripted battle: no spirit effects on the damage, barriers cost nothing
    bool special = false;      // a Special battle
    int32_t realBattle = 1;    // 1 applies the defender's surround
    int32_t defenderEnUsed = 0;  // EN the defender robot spent earlier in this battle (or on this map weapon)

    // Word n of the step's row; 0 without a row or outside it.
    int32_t Word(int32_t n) const {
        return overrides != nullptr && n >= 0 && n < static_cast<int32_t>(overrides->words.size())
                   ? overrides->words[static_cast<std::size_t>(n)]
                   : 0;
    }
};

// Result bits of a damage record.
inline constexpr uint32_t kDamageBitCritical = 0x8;
inline constexpr uint32_t kDamageBitDefendShield = 0x80;  // defended with a shield-bearing robot
inline constexpr uint32_t kDamageBitDefend = 0x40;
inline constexpr uint32_t kDamageBitShieldBlock = 0x100;
inline constexpr uint32_t kDamageBitDefensiveSkill = 0x200;
inline constexpr uint32_t kDamageBitNegated = 0x400;

// The defensive-skill outcomes a damage step is given.
inline constexpr int32_t kDefensiveSkillNegated = 3;
inline constexpr int32_t kDefensiveSkillNegatedQuiet = 2;

struct DamageRecord {
    int32_t damage = 0;
    uint32_t bits = 0;
    int32_t skillId = -1;
    int32_t barrierRow = 0;
    int32_t barrierEn = 0;
};
