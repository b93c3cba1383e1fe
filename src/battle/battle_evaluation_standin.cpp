// Stand-in: the map-weapon target rows answer the units a test sets (none otherwise).
#include <algorithm>

#include "battle/battle_evaluation.h"
#include "battle/battle_evaluation_standin.h"

namespace {
std::vector<vela::mt::Coordinator*> g_mapWeaponRows;
}  // namespace

int32_t ComputeMapWeaponTargetRows(rask::mt::TagDun*, rask::mt::TagDun*, int32_t,
                                   std::span<vela::mt::Coordinator*, kMapWeaponTargetRows> rows) {
    const size_t n = std::min(g_mapWeaponRows.size(), rows.size());
    std::copy_n(g_mapWeaponRows.begin(), n, rows.begin());
    return static_cast<int32_t>(n);
}

namespace standin {

void SetMapWeaponTargetRows(const std::vector<vela::mt::Coordinator*>& units) { g_mapWeaponRows = units; }
void ResetBattleEvaluation() { g_mapWeaponRows.clear(); }

}  // namespace standin
