// Stand-in: no battle preparation exists, so there is nothing to set up.
#include "battle/battle_calc.h"

void BattleCalc::SetupFromPrep(BattlePlaybackInput*) {}

BattleCalc& GetBattleCalc() {
    static BattleCalc calc;
    return calc;
}
