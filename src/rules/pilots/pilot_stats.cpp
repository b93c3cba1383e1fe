/*
 * Works out a pilot's battle-time stats from the stored ones. The effect context's bonuses are
 * added first, then a percentage cut is applied when a halving condition holds, and the outcome is
 * compared with the stored values to give each stat's direction of change. The context also
 * receives a copy of the results, marked with the halved flag they were computed under.
 * GetPilotStat runs the whole calculation to return one stat.
 */
#include "rules/pilots/pilot_stats.h"

#include "data/records/pilot_stat_order.h"
#include "rules/effects/effect_params.h"
#include "rules/pilots/pilot_subject.h"
#include "rules/status/ailments.h"

namespace {

constexpr int32_t kHalvingAilment = 5;

}  // namespace

void ComputePilotStats(PilotObject* pilot, PilotStats& out, const uint32_t* battleState) {
    out = PilotStats{};
    if (pilot == nullptr || pilot->data == nullptr) return;
    for (int i = 0; i < 6; ++i) out.stats[i] = pilot->data->stats[PilotStatSlot(i + 1)];
    // A definition whose first base stat is 0 keeps its stored stats: no bonus, no halving, and
    // changes stay 0.
    if (pilot->definition != nullptr && pilot->definition->baseStats[0] == 0) return;
    UnitEffectParams* context = PilotContextInPlay(pilot, false);
    if (context != nullptr) {
        const int32_t bonus[6] = {context->GetBattlePilotStat1Bonus(), context->GetBattlePilotStat2Bonus(),
                                  context->GetBattlePilotStat3Bonus(), context->GetBattlePilotStat4Bonus(),
                                  context->GetBattlePilotStat5Bonus(), context->GetBattlePilotStat6Bonus()};
        for (int i = 0; i < 6; ++i) out.stats[i] = static_cast<int16_t>(out.stats[i] + bonus[i]);
    }
    const bool halved = GetPilotAilmentLevel(pilot, kHalvingAilment) != 0 ||
                        (battleState != nullptr && (*battleState & 0x100) != 0) || IsFlaggedDefinition(pilot);
    if (halved) {
        const int32_t percent = GetAilmentRow(kHalvingAilment).columns[kAilmentStatPercent];
        for (int16_t& stat : out.stats) stat = static_cast<int16_t>(stat * percent / 100);
    }
    // The cached copy is rewritten only when the halved flag differs from the state it was stored
    // under.
    if (context != nullptr && context->statsState != static_cast<uint8_t>(halved)) {
        for (int i = 0; i < 6; ++i) context->cachedPilotStats[i] = out.stats[i];
        context->statsState = static_cast<uint8_t>(halved);
    }
    for (int i = 0; i < 6; ++i) {
        // The comparison comes after both steps, so a bonus that the cut outweighs shows as -1.
        const int16_t stored = pilot->data->stats[PilotStatSlot(i + 1)];
        out.changes[i] = static_cast<int16_t>(out.stats[i] < stored ? -1 : out.stats[i] > stored ? 1 : 0);
    }
}

int32_t GetPilotStat(PilotObject* pilot, int32_t n, const uint32_t* battleState) {
    if (n < 1 || n > 6) return 0;
    PilotStats stats;
    ComputePilotStats(pilot, stats, battleState);
    return stats.stats[n - 1];
}
