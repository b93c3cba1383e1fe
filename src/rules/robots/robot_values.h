// A robot's derived values: the recomputation of its stored values from the master record, upgrades, parts and
// effects; the query-time combat stats and movement; HP and EN operations, restores, the phase-start recovery; and
// the upgrade bookkeeping. Members of the unit and robot classes in the rules' own terms (the unit's
// RecomputeParameters, AddEn, ...) are free functions over the unit or robot here.
#pragma once
#include <cstdint>

#include "data/coordinator.h"
#include "data/unit_rules.h"

namespace rask::mt {
class TagDun;
}

// Stat kinds of the upgrade tables.
enum : int32_t { kUpgradeHp, kUpgradeEn, kUpgradeSight, kUpgradeMobility, kUpgradeArmour, kUpgradeStatKinds };
inline constexpr int32_t kUpgradeLevels = 15;

// Cumulative money to reach level L (column L - 1) from level 0.
inline constexpr int32_t RobotUpgradeCostTable[kUpgradeStatKinds][kUpgradeLevels] = {
    {200, 600, 1200, 2000, 3000, 4000, 5500, 7000, 8500, 10000, 11000, 12000, 13000, 14000, 15000},
    {200, 500, 1000, 1500, 2000, 3000, 4000, 5500, 7000, 8500, 9500, 10500, 11500, 12500, 13500},
    {200, 500, 1000, 1500, 2000, 3000, 4000, 5500, 7000, 8500, 9500, 10500, 11500, 12500, 13500},
    {200, 600, 1200, 2000, 3000, 4000, 5500, 7000, 8500, 10000, 11000, 12000, 13000, 14000, 15000},
    {200, 600, 1200, 2000, 3000, 4000, 5500, 7000, 8500, 10000, 11000, 12000, 13000, 14000, 15000},
};
// Row = the robot master record's weapon cost row.
inline constexpr int32_t WeaponUpgradeCostTable[5][kUpgradeLevels] = {
    {800, 1900, 3400, 5400, 8000, 11300, 15400, 20400, 26400, 33500, 41500, 49500, 57500, 65500, 73500},
    {800, 1900, 3400, 5400, 8000, 11300, 15400, 20400, 26400, 33500, 41500, 49500, 57500, 65500, 73500},
    {800, 1900, 3400, 5400, 8000, 11300, 15400, 20400, 26400, 33500, 41500, 49500, 57500, 65500, 73500},
    {800, 1900, 3400, 5400, 8000, 11300, 15400, 20400, 26400, 33500, 41500, 49500, 57500, 65500, 73500},
    {800, 1900, 3400, 5400, 8000, 11300, 15400, 20400, 26400, 33500, 41500, 49500, 57500, 65500, 73500},
};

// Source bits of RecomputeParameters; the game passes 63.
inline constexpr uint32_t kRecomputeUpgrades = 1;
inline constexpr uint32_t kRecomputeParts = 2;
inline constexpr uint32_t kRecomputeEffects = 8 | 16;
inline constexpr uint32_t kRecomputeAll = 63;

// Rebuilds terrain ranks, movement-capability bits, movement, sight, mobility, armour, maximum HP and EN: master
// values, then effects, upgrades and parts as the mask selects. Plain additions into the stored widths; current HP
// and EN untouched. Nothing without a robot.
void RecomputeParameters(vela::mt::Coordinator* unit, uint32_t mask);

// Query-time armour, mobility and sight: stored values, effect types 85..87, the Will-driven systems and the robot's
// ailments (or those the battle-flag word is about to inflict: 0x8 mobility, 0x80 armour, 0x200 sight); each at
// least 0.
void ComputeCombatStats(const vela::mt::Coordinator* unit, int32_t& armour, int32_t& mobility, int32_t& sight,
                        const uint32_t* battleFlags = nullptr);
// Armour, mobility, sight, then -1/0/1 for each against the stored value.
void GetCombatStatsWithTrend(const vela::mt::Coordinator* unit, int16_t (&out)[6]);
// One stored terrain rank (0 air .. 3 space); 0 without robot data.
uint8_t GetTerrainRank(const vela::mt::Coordinator* unit, int32_t terrain);

// The stored values; 0 without robot data.
int32_t GetMaxEn(const vela::mt::Coordinator* unit);

// HP := min(HP + amount, maximum HP); the amount added. Records the unit for the unlock tracking.
int32_t AddHp(vela::mt::Coordinator* unit, int32_t amount);
// HP := HP - amount, or 0; the amount taken.
int32_t SubtractHp(vela::mt::Coordinator* unit, int32_t amount);
// EN := min(EN + amount, maximum EN); the amount actually added.
int32_t AddUnitEn(vela::mt::Coordinator* unit, int32_t amount);
// EN := EN - amount, or 0; the amount actually taken.
int32_t SubtractUnitEn(vela::mt::Coordinator* unit, int32_t amount);

// HP and EN to their maxima and the weapon gauges refilled; nothing recomputed.
void RestoreUnitHpEn(vela::mt::Coordinator* unit);
// The restores: recompute (63), HP and EN full, gauges refilled, and each form's before and after steps.
void FullRestore(vela::mt::Coordinator* unit);
void SetNibble132AndRestore(vela::mt::Coordinator* unit, int32_t customBonus);
void FullRestoreWithCrewOneList(vela::mt::Coordinator* unit);
void FullRestoreWithCrew(vela::mt::Coordinator* unit);
void FullRestoreGroup(vela::mt::Coordinator* unit);
// The recovery at the start of the unit's side's phase (ability bits, parts, tactical bonus; EN +5 always).
void RecoverAtPhaseStart(vela::mt::Coordinator* unit, rask::mt::TagDun* tag);
// Phase kinds 0 and 2 lower every robot-side ailment by one level; every kind then updates the linked units.
void StepDownRobotAilments(vela::mt::Coordinator* unit, rask::mt::TagDun* tag, int32_t phaseKind);
// SP := ceil(3/4 maximum SP) at kill rank 2, else ceil(1/2 maximum SP).
void SetPilotSpToStartValue(PilotObject* pilot);

// The part kind in a slot; 0 at or beyond the part-slot count.
int32_t GetPartKind(const vela::mt::Coordinator* unit, int32_t slot);
// Whether an equipped part grants the commanding skill's support range (a part of special value 8 at byte 115).
bool HasSupportRangePart(const vela::mt::Coordinator* unit);

uint8_t GetRobotDefinitionByte85(const RobotObject* robot);
// Upgrade level 0..15 of a stat kind; 0 for another kind or without data.
int32_t GetUpgradeLevel(const RobotObject* robot, int32_t kind);
int32_t GetCustomBonus(const RobotObject* robot);
bool CanChooseCustomBonus(const RobotObject* robot);
// (to - from) x the stat's per-level value; 0 when to <= from or for another kind.
int32_t GetUpgradeGain(const RobotObject* robot, int32_t kind, int32_t from, int32_t to);
// Money from one level to another over the cumulative tables; 0 when `to` is 0 or outside the tables.
int32_t GetStatUpgradeCost(int32_t kind, int32_t from, int32_t to);
int32_t GetWeaponUpgradeCost(int32_t row, int32_t from, int32_t to);
int32_t GetMaxUpgradeLevel();
bool IsGameModeByteSet();

