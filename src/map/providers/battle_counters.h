// The squads' battle counters after a battle or a support command: each growth record's squad gains its main
// pilot's kills and risen levels.
#pragma once
#include <cstdint>

struct BattleResultSummary;
struct CrewGrowthRecord;

// What the battle's caller knows that the counters depend on: whether the stage withholds battle rewards (stage
// rule 5), whether the battle was scripted (its overrides' mode 1) and whether it was a map-weapon battle.
struct BattleRewardConditions {
    bool rewardsWithheld = false;
    bool scripted = false;
    bool mapWeapon = false;
};

// Raises the record's squad battle counter (the squad's tension, only an active player squad's, at most 10) by its
// gain (nothing without a unit or squad).
void RaiseSideBattleCounter(const CrewGrowthRecord& record, bool withoutKills, const BattleRewardConditions& conditions);
// Both records' squads (the second when present), then the first squad's counter as the summary's "after";
// nothing while rewards are withheld, nor (with kills counted) for a scripted battle or without a first squad.
void RaiseBattleCountersAfterCommand(BattleResultSummary& summary, bool withoutKills,
                                     const BattleRewardConditions& conditions);
