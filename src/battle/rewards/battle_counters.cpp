/*
 * Turns the growth records of a settled battle into tension for their squads. The first record
 * and, when present, the second are handled in turn, then the first squad's tension is stored in
 * the summary. This has to happen before the reward record is built, which copies that value.
 */
#include "map/providers/battle_counters.h"

#include "battle/rewards/battle_result_summary.h"
#include "data/squads/tag_dun.h"
#include "rules/robots/part_bonus.h"
#include "rules/squads/squad_tension.h"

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
    if (gain > 0) AddTagTension(record.squad, gain);
}

void RaiseBattleCountersAfterCommand(BattleResultSummary& summary, bool withoutKills,
                                     const BattleRewardConditions& conditions) {
    if (conditions.rewardsWithheld) return;
    // With withoutKills set, neither condition ends the function; a record lacking its unit or
    // squad is then skipped by the helper.
    if (!withoutKills && (conditions.scripted || summary.first.squad == nullptr)) return;
    RaiseSideBattleCounter(summary.first, withoutKills, conditions);
    if (summary.secondRecordPresent != 0) RaiseSideBattleCounter(summary.second, withoutKills, conditions);
    // Read after both gains, so it includes the second record's gain when both share a squad.
    if (summary.first.squad != nullptr) summary.battleCounterAfter = GetTagTension(summary.first.squad);
}
