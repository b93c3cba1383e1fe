// The values of a weapon as a unit can use it now: power, hit, critical, EN cost, ammunition, required Will, range,
// terrain ranks and attributes, from the weapon's master record plus the robot's weapon upgrades, its equipped
// parts, the crew's spirit effects and the effect engine, as a source mask selects. The unit members of these
// operations (GetWeaponPower, ...) are free functions over the unit here.
//
// A missing unit or weapon, or a weapon whose slot number is outside 0..20, gives 0 (false).
#pragma once
#include <array>
#include <cstdint>

#include "data/coordinator.h"
#include "rules/robots/weapon_gauges.h"
#include "data/unit_rules.h"

// Source mask bits; the game passes kWeaponSourceAll everywhere.
inline constexpr uint32_t kWeaponSourceUpgrades = 1;  // the weapon upgrade level and the custom bonus
inline constexpr uint32_t kWeaponSourceParts = 2;
inline constexpr uint32_t kWeaponSourceSpirits = 4;   // the crew's spirit effects
inline constexpr uint32_t kWeaponSourceEffects = 8 | 16;
inline constexpr uint32_t kWeaponSourceAll = 63;

// A maximum range at or above this is shown as unlimited.
inline constexpr int32_t kInfiniteWeaponRange = 48;
// Ammunition gauges count in 1/36 of a base shot.
inline constexpr int32_t kAmmoGaugeUnitsPerShot = 36;

// Base hit + 20 per hit part + a positive effect bonus.
int32_t GetWeaponHit(vela::mt::Coordinator* unit, const WeaponRecord* weapon, uint32_t mask);
// Base critical + the parts' critical total + a positive effect bonus.
int32_t GetWeaponCritical(vela::mt::Coordinator* unit, const WeaponRecord* weapon, uint32_t mask);
// EN per use: x 90 / 100 with an EN-saving part, then x percent / 100 + bonus from effects, never below 0. A weapon
// without a base cost costs nothing whatever the sources say.
int32_t GetWeaponEnCostB(vela::mt::Coordinator* unit, const WeaponRecord* weapon, uint32_t mask);

// Ammunition kind 0..4 of the unit's slot (stacked ammunition percent 120, 150, 180, 225 give 1..4): the kind of
// gauge step a shot costs. 0 without pilot, weapon, power or base ammunition.
int32_t GetWeaponAmmoKind(vela::mt::Coordinator* unit, int32_t slot);
// The gauge units one shot of that kind costs: 36, 30, 24, 20, 16.
int32_t GetAmmoGaugeStep(int32_t kind);
// Maximum shots (the shots a full gauge holds for the slot's kind); with `raw`, base ammunition + a positive
// ammunition bonus.
int32_t GetWeaponAmmoForward(vela::mt::Coordinator* unit, const WeaponRecord* weapon, bool raw);
// Shots left in a gauge: gauge / 36 for kind 0, rounded to the nearest shot for kinds 1..4.
int32_t GetRemainingShots(vela::mt::Coordinator* unit, const WeaponRecord* weapon, uint16_t gauge);
int32_t GetRemainingShotsForward(vela::mt::Coordinator* unit, const WeaponRecord* weapon, uint16_t gauge);
// A unit's own follow-up attack comes after its first attack from `committedSlot`: the EN that first attack costs (0
// without a weapon there), and a slot's shots as they stand after it (one less on the committed slot of a weapon with
// ammunition and a shot left).
int32_t GetCommittedEnCost(vela::mt::Coordinator* unit, int32_t committedSlot);
int32_t ShotsLeftAfterCommitted(int32_t shots, int32_t maxAmmo, int32_t slot, int32_t committedSlot);
// One shot: the gauge loses the step of the slot's current kind (0 when below it); the new gauge.
uint16_t StepDownWeaponGauge(vela::mt::Coordinator* unit, const WeaponRecord* weapon, uint16_t& gauge);
// A full gauge: 36 x (base ammunition + a positive ammunition bonus).
void RefillWeaponGauge(vela::mt::Coordinator* unit, const WeaponRecord* weapon, uint16_t& gauge);
// Whether the unit or a linked unit has an ammunition weapon with fewer shots left than it can hold.
bool NeedsAmmoRefill(vela::mt::Coordinator* unit);

// 0 when the weapon needs no Will; else base + the effect engine's Will bonus.
int32_t GetWeaponRequiredWill(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
// Maximum range with bonuses (a map weapon's is never changed), at least the minimum range.
// Terrain rank 0 (best) .. 4 (unusable) on terrain 0 air, 1 land, 2 water, 3 space; bonuses only ever lower it.
int32_t GetWeaponTerrainRank(vela::mt::Coordinator* unit, const WeaponRecord* weapon, int32_t terrain,
                             uint32_t mask);
int32_t GetWeaponTerrainRankForward(vela::mt::Coordinator* unit, const WeaponRecord* weapon, int32_t terrain,
                                    uint32_t mask);
// GetWeaponMinRange, GetWeaponMaxRange and GetWeaponTerrainRank of one weapon at once, with one look at the unit's
// parts and effects (a list of the weapon's targets asks them all). terrainRanks[t] is GetWeaponTerrainRank on
// terrain t, or -1 where it was not asked: a map weapon's range needs neither parts nor effects, so its ranks are
// left to the first target that needs them.
struct WeaponReach {
    int32_t minRange;
    int32_t maxRange;
    std::array<int8_t, 4> terrainRanks;
};
WeaponReach GetWeaponReach(vela::mt::Coordinator* unit, const WeaponRecord* weapon, uint32_t mask);
int32_t GetWeaponKind(vela::mt::Coordinator* unit, const WeaponRecord* weapon);

// Attributes: the record's flag, or what parts, spirits, robot abilities and effects grant.
bool IsWeaponBarrierPenetrating(vela::mt::Coordinator* unit, const WeaponRecord* weapon, uint32_t mask);
bool IsWeaponSizeGapIgnoring(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
// The weapon exists and has power.
bool IsWeaponPresent(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
bool IsInfiniteRangeWeapon(const WeaponRecord* weapon);
bool WeaponUsesAmmo(const WeaponRecord* weapon);

// The pilot-skill requirement of a weapon. Without one, ok is -1 and the rest 0.
struct WeaponSkillCheck {
    int32_t ok;             // 1 met, 0 not met, -1 no requirement
    int32_t skillKey;       // 91
    int32_t kind;           // requirement kind 1
    int32_t requiredLevel;
};
// Kind 1: the pilot's level of skill 91 (of skill 100 when it lacks 91) must reach the required level.
void CheckPilotSkillRequirement(const WeaponRecord* weapon, const PilotObject* pilot, WeaponSkillCheck& out);
// The pilot a weapon slot of a robot is reserved for; -1 for any pilot.
int32_t GetWeaponRequiredPilot(int32_t robotId, int32_t slot);

// The robot's weapon upgrade level 0..15; 0 without robot data.
int32_t GetRobotDataByte45(const RobotObject* robot);
// Power gained from one weapon upgrade level to another of an upgrade class; 0 when `to` is 0 or outside 1..15.
int32_t GetWeaponPowerIncrease(int32_t upgradeClass, int32_t from, int32_t to);
