// The changing numbers of a pilot: experience and level, the stats and maximum SP refreshed from the definition,
// SP, Will with its floor and maximum, kills and the kill rank, support counts, and what a pilot's crew receives
// on map entry, at a phase start and on a full reset. Every change keeps its clamps and notifies the unlock
// tracking. Members of the pilot and unit classes in the rules' own terms (AddExp, AddWill, OnSortie, ...) are
// free functions over the pilot or unit here.
#pragma once
#include <cstdint>

#include "data/coordinator.h"
#include "rules/effects/effect_params.h"
#include "data/unit_rules.h"

inline constexpr int32_t kCrewCapacity = 6;
// Writes the crew (the unit's pilot first, then the sub pilots of its relation chain, at most six) into `out`;
// the count. With includeOwn false the unit's pilot is left out.
int32_t ListCrew(const vela::mt::Coordinator* unit, PilotObject* (&out)[kCrewCapacity], bool includeOwn);
// Calls visit(member) for each crew member, the unit's own pilot first.
template <class Visit>
void ForEachCrewMember(const vela::mt::Coordinator* unit, Visit&& visit) {
    PilotObject* crew[kCrewCapacity] = {};
    const int32_t count = ListCrew(unit, crew, true);
    for (int32_t i = 0; i < count; ++i) visit(crew[i]);
}
// The unit at the head of the unit's relation chain among the main container's units, or the unit itself.
vela::mt::Coordinator* GetMainUnitOfCrew(vela::mt::Coordinator* unit);

inline constexpr int32_t kExpPerLevel = 500;
inline constexpr int32_t kExpMax = 49000;
inline constexpr int32_t kLevelMax = 99;
inline constexpr int32_t kWillFloor = 50;
inline constexpr int32_t kWillCeiling = 300;
inline constexpr int32_t kPilotStatMax = 400;

// Parts of RefreshPilotFromDefinition.
inline constexpr uint32_t kRefreshGrowth = 1;
inline constexpr uint32_t kRefreshTraining = 2;
inline constexpr uint32_t kRefreshEffects = 4;
inline constexpr uint32_t kRefreshAll = 7;

// Will change of a crew member by Will-change type (row) and Will event (column).
inline constexpr int8_t WillEventTable[5][8] = {
    {1, 1, 1, 1, 3, 1, 1, 1},
    {1, 1, 1, 2, 3, 1, 1, 1},
    {1, 2, 1, 3, 3, 1, 1, 2},
    {1, 0, 3, 1, 3, 1, 1, -1},
    {2, 2, 0, 0, 3, 1, 0, 3},
};

int32_t GetExpPerLevel();
// Experience += amount (at most 49000), level from experience, skills, spirits and values refreshed; a level-up is
// notified, and maximum-SP growth is added to SP.
void AddPilotExp(PilotObject* pilot, uint16_t amount);
// Level = experience / 500 + 1, then the refreshes (no notice, no SP growth).
void SetPilotLevelFromExp(PilotObject* pilot);
// Maximum SP, stats and terrain ranks from the definition, plus level growth (1), training (2) and effect bonuses
// with the parts' +20 maximum SP (4); stats clamped to 0..400.
void RefreshPilotFromDefinition(PilotObject* pilot, uint32_t parts);
// 500 - experience % 500 below level 99, else 0.
int32_t GetExpToNextLevel(const PilotObject* pilot);

// The plain fields; 0 without runtime data.
int32_t GetPilotExp(const PilotObject* pilot);
int32_t GetPilotKillCount(const PilotObject* pilot);
int32_t GetPilotWill(const PilotObject* pilot);
int32_t GetPilotSp(const PilotObject* pilot);
int32_t GetPilotMaxSp(const PilotObject* pilot);
int32_t GetPilotSupportAttackCount(const PilotObject* pilot);

// SP + delta clamped to 0..maximum SP, notified; the new SP (0 without runtime data).
int16_t AddPilotSp(PilotObject* pilot, int16_t delta);
// Will + delta clamped to 50..maximum Will, notified; nothing while Will is locked (lock bit 5).
void AddPilotWill(PilotObject* pilot, int16_t delta);
// Will := newWill as given (no limits, lock or not), notified as the change from oldWill.
void ForcePilotWill(PilotObject* pilot, int32_t oldWill, int32_t newWill);
// The same for every crew member.
void AddCrewSp(vela::mt::Coordinator* unit, int16_t delta);
void AddCrewWill(vela::mt::Coordinator* unit, int16_t delta);
// Will event 0..7 (Will-change type table, +1 on event 7 with skill 10) plus `extra` for every unlocked member.
void ApplyCrewWillEvent(vela::mt::Coordinator* unit, int32_t event, int16_t extra);
// Event 7 (or 6) for the crews of every squad in play on the squad's side whose slot-0 unit is not `unit`.
void ApplyWillEventToSide(vela::mt::Coordinator* unit, rask::mt::TagDun* tag, int32_t event);
// Event 5 (map weapon) or 4 for the squad's slot-0 unit.
void ApplyDestroyerWillEvent(rask::mt::TagDun* tag, bool mapWeapon);
// Will -10 per member; a protected member (own pilot with skill group 16, or any member with a part of byte 107 = 6)
// loses at most down to 100.
void LowerCrewWill(vela::mt::Coordinator* unit);
bool CanLowerCrewWill(const vela::mt::Coordinator* unit);
// Will with the ailment levels of the battle-state word (kinds 3 and 9), clamped; the stored Will when locked or
// without a word.
int16_t GetEffectiveWill(const PilotObject* pilot, const uint32_t* battleState);
bool IsCrewWillFull(const vela::mt::Coordinator* unit);
bool IsPilotWillFull(const PilotObject* pilot);
bool IsPilotSpFull(const PilotObject* pilot);

// Kills += amount (saturating); flag 1 raises the two further counters, flag 2 skips the chips and the rank update.
void AddKillCount(PilotObject* pilot, uint16_t amount, uint32_t flags);
void AddBattleRewardCount(PilotObject* pilot, uint16_t amount);
// Thresholds of kill ranks 1 and 2: effect types 110 and 111 when non-zero, else 60 and 80; 65535 without a context.
void GetKillRankThresholds(const EffectSubject& subject, int32_t (&out)[2]);
void GetUnitKillRankThresholds(vela::mt::Coordinator* unit, int32_t (&out)[2]);
// The kill rank from the kill count and the thresholds, with the own ability it brings or takes away.
void RecomputeKillRank(const EffectSubject& subject);
void RecomputePilotKillRank(PilotObject* pilot);
void RecomputeUnitKillRank(vela::mt::Coordinator* unit);
int32_t GetPilotKillRank(const PilotObject* pilot);
bool HasKillRank(const PilotObject* pilot);
bool IsPilotKillRank2(const PilotObject* pilot);
// The same tests for callers that know the pilot and its runtime record exist.
bool HasKillRankB(const PilotObject& pilot);
bool IsPilotKillRank2B(const PilotObject& pilot);

// A used support attack (defence): the count goes down by one when non-zero (the attack is notified).
void UseSupportAttack(PilotObject* pilot);
void UseSupportDefence(PilotObject* pilot);
// Count := the pilot's level of the support-attack (32) or support-defence (36) skill; the new count.
int32_t RefreshSupportAttackCount(PilotObject* pilot);
int32_t RefreshSupportDefenceCount(PilotObject* pilot);
void RefreshCrewSupportAttackCounts(vela::mt::Coordinator* unit);
void RefreshCrewSupportDefenceCounts(vela::mt::Coordinator* unit);

// Map entry: the parts' and the effects' SP and Will for each crew member.
void OnSortie(vela::mt::Coordinator* unit, rask::mt::TagDun* tag);
// Unit commands 3, 10 and 22 on the unit itself when its robot's start-up command bit is set.
void RunSortieCommands(vela::mt::Coordinator* unit, rask::mt::TagDun* tag);
// Phase start of the unit's side: SP and Will regeneration of the crew.
void StartPhaseRegeneration(vela::mt::Coordinator* unit, rask::mt::TagDun* tag);
// Phase kinds 0 and 2: every crew member's pilot-side ailments and lock timers count down by one.
void StartPhaseAilmentDecay(vela::mt::Coordinator* unit, rask::mt::TagDun* tag, int32_t phaseKind);
// A clean start of the unit: level, kill rank and SP of its pilot, then the robot's values restored.
void FullResetCrew(vela::mt::Coordinator* unit);
// When the unit has a robot: its pilot's values handed to the other forms of its robot's motion kinds
// (SyncUnitPilotData), so that a form switch keeps what the pilot gained.
void RefreshMotionEffects(vela::mt::Coordinator* unit);
void RefreshMotionEffectsB(vela::mt::Coordinator* unit);
