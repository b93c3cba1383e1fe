// The steps of applying a calculated battle that read the result record exchange by exchange (shared by
// battle_apply_results.cpp, which runs them in their order, and battle_apply_reports.cpp).
#pragma once
#include <algorithm>
#include <cstdint>

#include "battle/calc/battle_calc.h"

struct BattleAchievementStats;
struct BattleResultSummary;

// The exchange's actor; a map weapon's later exchanges name none and share the first one's.
inline const BattleActor* ActorOf(const BattleResultRecord& r, const ExchangeEntry& entry) {
    if (entry.actor != nullptr && entry.actorCount > 0) return entry.actor;
    if (r.mapWeaponBattle != 0 && r.actorCount > 0) return &r.actors[0];
    return nullptr;
}

// The result word of the exchange's k-th target.
inline uint32_t ResultWordOf(const ExchangeEntry& entry, int32_t k) {
    if (entry.result == nullptr || entry.resultCount <= 0) return 0;
    return entry.result[std::min(k, entry.resultCount - 1)];
}

inline int32_t ExchangeCountOf(const BattleResultRecord& r) {
    return std::clamp(r.exchangeCount, 0, kBattleExchangeCapacity);
}
inline int32_t ParticipantCountOf(const BattleResultRecord& r) {
    return std::clamp(r.participantCount, 0, kBattleParticipantCapacity);
}

// A target was attacked: missed or hit.
inline bool WasAttacked(uint32_t word) { return (word & (kResultMissed | kResultHit)) != 0; }

// Whether the squad is of the player group (sides 0 to 3).
bool IsPlayerGroupSquad(const rask::mt::TagDun* squad);

// The squad-defeat bonus mark: the rewarded player squad whose EX action 3 was on, when an exchange of an active
// player squad wiped out a hostile target squad, gets map-state flag 0x400; EX action 3 is then used up.
void CheckSquadDefeatBonus(const BattleCalc& calc, const BattleResultSummary& summary, bool rewardsWithheld);
// The battle counter of every player carrier squad on the map rises by the tens the kill total crossed.
void RaiseCarrierBattleCounters(const BattleResultSummary& summary);
// The first wipe-out of a hostile squad by each side gives that side's main pilot 10 SP with a part of extra kind 5.
void ApplySquadDefeatSpBonus(const BattleCalc& calc);
// One more battle on the stage; what each participant did, reported to its unit (its crew's career counters).
void ReportBattleOutcomes(const BattleCalc& calc);
// The squads' attacked counts: raised once a battle for an attacked squad, at most 20; reset by a part of special
// kind 6.
void UpdateAttackedCounts(const BattleResultRecord& r);
// The after-battle effects of the two sides and the support subjects, then the participants' after-battle marks.
void RunAfterBattleSteps(const BattleCalc& calc, BattleAchievementStats& stats);
// The four special pilots' scores by what they hit, missed, took and destroyed.
void UpdateSpecialPilotScores(const BattleResultRecord& r);
