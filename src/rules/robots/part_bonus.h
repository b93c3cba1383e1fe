// The totals of a unit's equipped parts: what the "boost-p" rows of the parts in its slots add to the robot, the
// counters that the battle, map and crew rules read, and the terrain overrides and barrier list.
#pragma once
#include <cstdint>
#include <span>

#include "data/coordinator.h"
#include "data/records/master_rows.h"

inline constexpr int32_t kPartKindCount = 86;
inline constexpr int32_t kPartBarrierCapacity = 4;
inline constexpr int32_t kPartBarrierKind = 24;

// Counters are indexed by the column value they count; only the values the rules read are counted.
struct PartBonusTotals {
    uint16_t movement;
    int16_t maxHp;
    uint16_t maxEn;
    uint16_t armour;
    uint16_t mobility;
    uint16_t sight;
    uint16_t hpRecoveryPercent;
    uint16_t enRecoveryPercent;
    uint16_t ammoRecovery;         // 1 when a part refills ammunition at the phase start
    uint16_t movementGrants[3];    // after the movement-type filter
    int16_t terrainOverrides[4];   // -1 none
    int32_t barriers[kPartBarrierCapacity];
    int16_t barrierCount;
    uint16_t counts107[10];        // values 1, 2, 3, 4, 6, 7, 8, 9
    int16_t weaponPower;
    uint16_t weaponCritical;
    uint16_t rangeNonMelee;
    uint16_t rangeAll;
    uint16_t counts111[6];         // values 1..5
    uint16_t summed112;
    uint16_t counts114[10];        // values 2, 3, 5, 6, 7, 8, 9
    uint16_t counts115[14];        // values 1, 2, 3, 4, 5, 7, 8, 11, 12, 13
    uint16_t last119;
    uint16_t counts113[4];         // values 1, 3
    uint16_t recordFlag;           // 1 when bit 1 of a part row's first byte is set
};

// The part row of a kind (1..86); null when the part table is not loaded or has no such row. Row 82's armour
// column is set to 300 before the row is returned.
const BoostPartRow* GetPartMasterRow(int32_t kind);
// The totals of the listed part kinds for the unit (its pilot's Will decides the required-Will parts; its robot's
// move-type index filters the movement grants).
void SumPartBonusesForKinds(std::span<const uint8_t> kinds, const vela::mt::Coordinator* unit, PartBonusTotals& out);
// The same over the kinds (1..86) in the unit's first part-slot-count slots.
void SumPartBonuses(const vela::mt::Coordinator* unit, PartBonusTotals& out);
// Whether one of the unit's parts has special kind 6: the squad is never surrounded, keeps no attacked count or debuff
// level, takes no repeated-battle penalty and its Will is protected. False without a unit.
bool HasPartSurroundImmunity(const vela::mt::Coordinator* unit);

// The totals of the unit's parts that a weapon's reach reads, as SumPartBonuses has them, without the rest.
struct PartReachTotals {
    uint16_t rangeNonMelee;
    uint16_t rangeAll;
    int16_t terrainOverrides[4];  // -1 none
};
void SumPartReachTotals(const vela::mt::Coordinator* unit, PartReachTotals& out);
