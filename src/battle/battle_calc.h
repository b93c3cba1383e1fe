// The battle calculation: set up for the battle animation from the preparation state, the calculation of a prepared
// battle (one target or a map weapon) on the live objects, and the application of its results.
#pragma once
#include <cstdint>

struct BattlePlaybackInput;
// Values a caller forces on the single-target calculation.
struct BattleOverrides;

class BattleCalc {
public:
    // Sets the calculation up from the battle preparation state and fills the battle playback input.
    void SetupFromPrep(BattlePlaybackInput* input);
    // The single-target battle of the live preparation state.
    void ResolveExchange(const BattleOverrides* overrides, int32_t alwaysTwice, int32_t realBattle);
    // The map-weapon battle of the live preparation state.
    void CalculateMapWeaponBattle(const BattleOverrides* overrides, int32_t realBattle);
    // Applies the finished battle to the units and settles rewards, growth and the reward list.
    void ApplyResults();
    // Whether the finished battle's result summary lists dropped skill programs.
    bool HasSkillProgramDrops() const;
};

// The battle calculation singleton.
BattleCalc& GetBattleCalc();
