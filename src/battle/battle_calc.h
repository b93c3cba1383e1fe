// The battle calculation as the battle animation's start-up uses it.
#pragma once

struct BattleScene;

class BattleCalc {
public:
    // Sets the calculation up from the battle preparation state and the scene record.
    void SetupFromPrep(BattleScene* scene);
};

// The battle calculation singleton.
BattleCalc& GetBattleCalc();
