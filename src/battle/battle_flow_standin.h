// Test observation of the stand-ins of the battle preparation, calculation, window and simplified display.
#pragma once
#include <string>
#include <vector>

namespace standin {

struct BattleFlowControl {
    // The calls made, in order ("OpenBattlePrepareForAttack", "CreateEasyBattleState", "ApplyResults", ...).
    std::vector<std::string> calls;
};
BattleFlowControl& BattleFlow();
void ResetBattleFlow();

}  // namespace standin
