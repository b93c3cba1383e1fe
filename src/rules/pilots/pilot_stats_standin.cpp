// Stand-in: stored stats plus the context's battle bonuses; no status ailment halves them yet (the halving flag is
// always 0).
#include "rules/pilots/pilot_stats.h"

#include "data/squads/tag_registry.h"
#include "rules/effects/effect_params.h"
#include "rules/effects/tag_walk.h"

namespace {

// PilotData keeps the stats in the order 1, 2, 5, 6, 3, 4.
constexpr int kStoredIndexOfStat[6] = {0, 1, 4, 5, 2, 3};

// Compares pilot pointers with the unit's own pilot only; a pilot who is merely in the crew is not
// found, and the result is then null.
rask::mt::TagDun* FindTagOfPilotInPlay(const PilotObject* pilot) {
    rask::mt::TagDun* found = nullptr;
    ForEachTagOf(rask::mt::InPlayTagList(), [&](rask::mt::TagDun* tag) {
        const vela::mt::Coordinator* unit = tag->Unit();
        if (unit == nullptr || unit->pilot != pilot) return false;
        found = tag;
        return true;
    });
    return found;
}

}  // namespace

// The battle state parameter is unnamed because nothing here depends on it.
void ComputePilotStats(PilotObject* pilot, PilotStats& out, const uint32_t*) {
    out = PilotStats{};
    if (pilot == nullptr || pilot->data == nullptr) return;
    // Stats are stored in another order than they are reported: out.stats[2], stat 3, is read from
    // stored index 4, and out.stats[4], stat 5, from stored index 2.
    for (int i = 0; i < 6; ++i) out.stats[i] = pilot->data->stats[kStoredIndexOfStat[i]];
    // With a first base stat of 0 the stored values are returned as they are, with changes left at
    // 0.
    if (pilot->definition != nullptr && pilot->definition->baseStats[0] == 0) return;
    rask::mt::TagDun* tag = FindTagOfPilotInPlay(pilot);
    UnitEffectParams* context = tag != nullptr ? GetEffectParams(tag->Unit(), tag) : nullptr;
    if (context != nullptr) {
        const int32_t bonus[6] = {context->GetBattlePilotStat1Bonus(), context->GetBattlePilotStat2Bonus(),
                                  context->GetBattlePilotStat3Bonus(), context->GetBattlePilotStat4Bonus(),
                                  context->GetBattlePilotStat5Bonus(), context->GetBattlePilotStat6Bonus()};
        for (int i = 0; i < 6; ++i) out.stats[i] = static_cast<int16_t>(out.stats[i] + bonus[i]);
        constexpr uint8_t halved = 0;
        // The context's copy is written only while its state is not yet 0; after that the stored
        // state matches and the copy stays.
        if (context->statsState != halved) {
            for (int i = 0; i < 6; ++i) context->cachedPilotStats[i] = out.stats[i];
            context->statsState = halved;
        }
    }
    for (int i = 0; i < 6; ++i) {
        // Uses the same index mapping as the read above, so each result is compared with its own
        // stored stat.
        const int16_t stored = pilot->data->stats[kStoredIndexOfStat[i]];
        out.changes[i] = static_cast<int16_t>(out.stats[i] < stored ? -1 : out.stats[i] > stored ? 1 : 0);
    }
}
