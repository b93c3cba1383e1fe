/*
 * Raises the battle counters of the squads named in a battle result after a command. The
 * command-level function first drops the battles that earn nothing, then runs the per-side step
 * for the first record and, if present, the second. Last, it copies the first squad's new counter
 * back into the summary.
 */
#include "battle/battle_counters.h"

#include "battle/battle_result_summary.h"
#include "data/squads/tag_dun.h"
#include "rules/robots/part_bonus.h"

void RaiseSideBattleCounter(const CrewGrowthRecord& record, bool withoutKills, const BattleRewardConditions& conditions) {
    if (record.unit == nullptr || record.squad == nullptr) return;
    PartBonusTotals parts{};
    SumPartBonuses(record.unit, parts);
    const int32_t gain = SquadBattleCounterGain({.kills = record.killsGained[0],
                                                 .levelBefore = record.levelBefore[0],
                                                 .levelAfter = record.levelAfter[0],
                                                 .withoutKills = withoutKills,
                                                 .mapWeapon = conditions.mapWeapon},
                                                parts);
    uint8_t& counter = record.squad->State().battleCounter;
    counter = static_cast<uint8_t>(RaiseSquadBattleCounter(counter, gain));
}

void RaiseBattleCountersAfterCommand(BattleResultSummary& summary, bool withoutKills,
                                     const BattleRewardConditions& conditions) {
    if (conditions.rewardsWithheld) return;
    // A command without kills skips this test, so it counts even in a scripted battle; a missing
    // first squad is then caught by the per-side null check.
    if (!withoutKills && (conditions.scripted || summary.first.squad == nullptr)) return;
    RaiseSideBattleCounter(summary.first, withoutKills, conditions);
    if (summary.secondRecordPresent != 0) RaiseSideBattleCounter(summary.second, withoutKills, conditions);
    if (summary.first.squad != nullptr) summary.battleCounterAfter = summary.first.squad->State().battleCounter;
}
