// A support defence tried out on the simulation pair: the simulation preparation state is set up as the live battle
// would be with the candidate as the selected support defender, and the simulation calculation runs the battle twice
// with every attack forced to hit and criticals forbidden or forced. The live result record is never touched.
#include "battle/calc/battle_calc.h"
#include "rules/providers/battle_forecast.h"
#include "battle/prep/battle_prep.h"
#include "data/squads/tag_dun.h"
#include "rules/squads/squad_phases.h"

namespace {

using rask::mt::TagDun;

constexpr int32_t kOverrideHit = 0;
constexpr int32_t kOverrideHitSure = 1;  // a hit chance of 100

// What the selected support defender of the calculated battle suffered.
SupportDefenceForecast ReadSupportDefence(const BattleCalc& calc) {
    SupportDefenceForecast out{false, false, 0, 0};
    const BattleResultRecord& r = calc.Result();
    for (int32_t i = 0; i < r.exchangeCount; ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        if (entry.targetCount == 0 || entry.resultCount == 0) continue;
        const BattleTarget& t = *entry.target;
        if (t.role != kRoleSupportDefenderOwn && t.role != kRoleSupportDefenderOther) continue;
        const uint32_t word = entry.result[0];
        out.hit = out.hit || ((word & kResultHit) != 0 && (word & kResultNegatedBits & ~0x10u) == 0);
        if ((word & kResultHit) != 0) {
            out.damage += t.damage;
            out.enSpent += t.barrierEn;
        }
        out.destroyed = out.destroyed || (t.outcome & kOutcomeDestroyed) != 0;
    }
    return out;
}

}  // namespace

SupportDefenceForecast ForecastSupportDefence(TagDun* attacker, int32_t action, int32_t slot, int32_t option,
                                              TagDun* defended, int32_t unitSlot, TagDun* candidate,
                                              int32_t sequence) {
    BattlePrepState& simulation = GetSimulationBattlePrepState();
    simulation.Reset(kBattlePrepAllParts);
    SupportDefenceForecast out{false, false, 0, 0};
    if (attacker != nullptr && defended != nullptr && candidate != nullptr && candidate->Unit() != nullptr) {
        simulation.SetAttacker(attacker, option, 0);
        simulation.SelectWeapon(slot);
        simulation.SetOptionFlag(action == static_cast<int32_t>(kBattleKindFormation) ? 1 : 0);
        simulation.SetDefender(defended);
        simulation.SetSelectedIndex(unitSlot);
        simulation.SetDefenderSupportSlotCount(1);
        simulation.AddSupportDefender(candidate, IndexOfUnit(candidate, candidate->Unit()));
        simulation.SelectDefenderSupport(0);
        // Special and map-weapon battles never meet a support defender; an attacker without weapon does not attack.
        const uint32_t kind = simulation.Kind();
        if (kind != kBattleKindSpecial && kind != kBattleKindMapWeapon && kind != kBattleKindUnset) {
            BattleOverrides overrides;
            ResetBattleOverrides(overrides);
            for (BattleScriptOverride& row : overrides.rows) {
                row.words[kOverrideHit] = kOverrideHitSure;
                row.words[kOverrideCritical] = sequence;
            }
            BattleCalc& calc = GetSimulationBattleCalc();
            calc.ResolveExchange(&overrides, 1, 1);
            out = ReadSupportDefence(calc);
        }
    }
    simulation.Reset(kBattlePrepAllParts);
    return out;
}
