// Stand-in: there is no battle calculation; the evaluations answer what a test sets and note their calls.
#include "battle/battle_evaluation.h"

#include <algorithm>

#include "battle/battle_evaluation_standin.h"

namespace {
int32_t g_squadValue = 0;
int32_t g_attackValue = 0;
int32_t g_squadCount = 0;
int32_t g_attackCount = 0;
standin::SquadBattleCall g_lastSquad;
std::vector<vela::mt::Coordinator*> g_mapWeaponRows;
}  // namespace

int32_t EvaluateSquadBattle(rask::mt::TagDun* attackerTag, vela::mt::Coordinator* attacker, RobotObject* robot,
                            const WeaponRecord* weapon, rask::mt::TagDun* defenderTag,
                            vela::mt::Coordinator* defender, RobotObject* defenderRobot, int32_t mode) {
    ++g_squadCount;
    g_lastSquad = {attackerTag, attacker, robot, weapon, defenderTag, defender, defenderRobot, mode};
    return g_squadValue;
}

int32_t EvaluateUnitAttack(vela::mt::Coordinator*, RobotObject*, const WeaponRecord*, vela::mt::Coordinator*,
                           RobotObject*, int32_t) {
    ++g_attackCount;
    return g_attackValue;
}

int32_t ComputeMapWeaponTargetRows(rask::mt::TagDun*, rask::mt::TagDun*, int32_t,
                                   std::span<vela::mt::Coordinator*, kMapWeaponTargetRows> rows) {
    const size_t n = std::min(g_mapWeaponRows.size(), rows.size());
    std::copy_n(g_mapWeaponRows.begin(), n, rows.begin());
    return static_cast<int32_t>(n);
}

namespace standin {

void SetSquadBattleValue(int32_t value) { g_squadValue = value; }
void SetUnitAttackValue(int32_t value) { g_attackValue = value; }
void SetMapWeaponTargetRows(const std::vector<vela::mt::Coordinator*>& units) { g_mapWeaponRows = units; }
const SquadBattleCall& LastSquadBattle() { return g_lastSquad; }
int32_t SquadBattleCount() { return g_squadCount; }
int32_t UnitAttackCount() { return g_attackCount; }

void ResetBattleEvaluation() {
    g_squadValue = 0;
    g_attackValue = 0;
    g_squadCount = 0;
    g_attackCount = 0;
    g_lastSquad = {};
    g_mapWeaponRows.clear();
}

}  // namespace standin
