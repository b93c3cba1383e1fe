// The battle calculation as the battle animation's start-up uses it.
#pragma once

struct BattlePlaybackInput;

class BattleCalc {
public:
    // Sets the calculation up from the battle preparation state and fills the battle playback input.
    void SetupFromPrep(BattlePlaybackInput* input);
};

// The battle calculation singleton.
BattleCalc& GetBattleCalc();
