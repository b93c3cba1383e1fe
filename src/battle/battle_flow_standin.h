// Test observation of the stand-ins of the battle preparation, calculation, window and simplified display.
#pragma once
#include <string>
#include <vector>

namespace standin {

struct BattleFlowControl {
    bool skillProgramDrops = false;
    // The calls made, in order ("SetAttacker", "ResolveExchange", "OpenBattlePrepareForAttack", ...).
    std::vector<std::string> calls;
};
BattleFlowControl& BattleFlow();
void ResetBattleFlow();

}  // namespace standin
