// Stand-in: the preparation window and the simplified display are not built. Every call is recorded; the window fills
// the live preparation state with the attacker, its weapon and the defender as it opens, and starts the attack it was
// opened for at its first frame (as its Start would, with the display it was given); the simplified display ends at
// once.
#include "battle/battle_calc.h"
#include "battle/battle_flow_standin.h"
#include "battle/battle_prep.h"
#include "battle/battle_prepare_window.h"
#include "battle/easy_battle.h"

#include "data/squads/tag_dun.h"
#include "map/map_loop.h"
#include "map/sequence/computer_turns.h"

namespace {

// The record keeps the first calls only, so that a long game on the stand-in does not grow it without end.
constexpr size_t kRecordedBattleCallLimit = 256;

void RecordBattleCall(const char* call) {
    if (standin::BattleFlow().calls.size() < kRecordedBattleCallLimit) standin::BattleFlow().calls.emplace_back(call);
}

BattlePrepareParams g_standInWindow;
bool g_standInWindowOpen = false;
rask::mt::TagDun* g_standInAttacker = nullptr;

}  // namespace

standin::BattleFlowControl& standin::BattleFlow() {
    static BattleFlowControl control;
    return control;
}

void standin::ResetBattleFlow() {
    BattleFlow() = BattleFlowControl{};
    g_standInWindow = BattlePrepareParams{};
    g_standInWindowOpen = false;
    g_standInAttacker = nullptr;
}

void OpenBattlePrepareForAttack(const BattlePrepareParams& params) {
    RecordBattleCall("OpenBattlePrepareForAttack");
    // As the window does when it opens: the live state holds the attacker, its weapon and the defender.
    BattlePrepState& prep = GetBattlePrepState();
    prep.Reset(kBattlePrepAllParts);
    prep.SetAttacker(params.attacker, 0, 0);
    prep.SelectWeapon(params.weaponSlot);
    prep.SetDefender(params.target);
    prep.SetSelectedIndex(0);
    g_standInWindow = params;
    g_standInWindowOpen = true;
    g_standInAttacker = params.attacker;
}

int32_t UpdateBattlePrepareWindows() {
    if (!g_standInWindowOpen) return 0;
    g_standInWindowOpen = false;
    SetMapSequenceState(11, 64);
    StartMapAttack(g_standInWindow.easyDisplay != 0 ? 0 : 1, nullptr);
    return 0;
}

void CloseGlobalWindowList() {
    RecordBattleCall("CloseGlobalWindowList");
    g_standInWindowOpen = false;
}

void GetBattlePair(rask::mt::TagDun*& attacker, rask::mt::TagDun*& defender) {
    attacker = g_standInAttacker;
    defender = g_standInWindow.target;
}

void CreateEasyBattleState() { RecordBattleCall("CreateEasyBattleState"); }
int32_t UpdateEasyBattle() { return 1; }
void ReleaseEasyBattleState() { RecordBattleCall("ReleaseEasyBattleState"); }
