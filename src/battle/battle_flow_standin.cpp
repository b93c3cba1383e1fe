// Stand-in: the simplified display is not built. Every call is recorded; the display ends at once.
#include "battle/battle_flow_standin.h"
#include "battle/easy_battle.h"

#include <cstddef>

namespace {

// The record keeps the first calls only, so that a long game on the stand-in does not grow it without end.
constexpr size_t kRecordedBattleCallLimit = 256;

void RecordBattleCall(const char* call) {
    if (standin::BattleFlow().calls.size() < kRecordedBattleCallLimit) standin::BattleFlow().calls.emplace_back(call);
}

}  // namespace

standin::BattleFlowControl& standin::BattleFlow() {
    static BattleFlowControl control;
    return control;
}

void standin::ResetBattleFlow() {
    BattleFlow() = BattleFlowControl{};
}

void CreateEasyBattleState() { RecordBattleCall("CreateEasyBattleState"); }
int32_t UpdateEasyBattle() { return 1; }
void ReleaseEasyBattleState() { RecordBattleCall("ReleaseEasyBattleState"); }
