// A robot's own ability, earned when all five upgrade levels reach 5, and the small robot accessors that the status
// screens, battle rewards and effect conditions read: upgrade levels, reward value, HP comparisons, the ability list
// with its usability marks; one parts-stock operation; and thin operations over the effect engine for the battle.
#pragma once
#include <cstdint>

#include "rules/effects/effect_params.h"

struct RobotAbilityList;

// The maximum-Will bonus of the subject: effect types 38 and 39 of its context plus the tactical-customisation bonus
// of its squad.
int32_t GetMaxWillBonus(const EffectSubject& subject);

// All five upgrade levels are at least n; false without data.
bool AreUpgradesAtLeast(const RobotObject* robot, int32_t n);
// For the unit and every unit linked to it: RefreshFullUpgradeAbilityOf.
void RefreshFullUpgradeAbility(vela::mt::Coordinator* unit);
// With all five levels at 5 or more: the robot ability is assigned, the unit's full-upgrade effects run (mask 2),
// its cached context dropped and its values recomputed; otherwise the robot-ability byte is cleared.
void RefreshFullUpgradeAbilityOf(vela::mt::Coordinator* unit);
// The robot has no robot ability yet although all five levels are at least 5.
bool IsFullUpgradeAbilityPending(const vela::mt::Coordinator* unit);

// Upgrade kinds 0..4 in the upgrade scene's row order (HP, EN, armour, mobility, sight) and 5 the weapon level; 0
// for another kind or without data.
inline constexpr int32_t kUpgradeWeaponKind = 5;
int32_t GetUpgradeLevelOfKind(const RobotObject* robot, int32_t kind);
int32_t GetUpgradeLevelOfKind(const RobotData& data, int32_t kind);
// Writes the level of kind 0..5: its low 4 bits into the kind's nibble (the other nibble of the byte kept) or, for
// the weapons, the whole byte. Nothing for another kind.
void SetUpgradeLevelOfKind(RobotData& data, int32_t kind, int32_t level);
int32_t GetUnitCustomBonusKind(const vela::mt::Coordinator* unit);
// The definition's reward base value, x 1.2 (truncated) in game modes 0 and 2; 0 without definition.
int32_t GetRobotBaseValue(const RobotObject* robot);
// GetRobotDefinitionByte85 of the unit's robot; -1 without one.
int32_t GetUnitRobotByte85(const vela::mt::Coordinator* unit);
uint8_t GetRobotDefinitionByte108(const RobotObject* robot);
// 2 when the robot has its robot ability and its id family is 0x32A0 or 0x0C20; else 1.
int32_t GetRobotAbilityMultiplier(const vela::mt::Coordinator* unit);
// Fills the list for the robot's unit and sets bit 3 of each listed entry's flags when the ability at its position
// is usable by that unit now; the count of RefreshRobotAbilityFlags.
int32_t BuildAbilityListWithUsability(RobotObject* robot, RobotAbilityList& list);
// When the first listed entry is present: whether a listed entry matches the marked ability.
bool HasMarkedEntry(const RobotAbilityList& list);

// HP comparisons of the effect conditions; p = value x maximum HP / 100. False without robot or runtime data.
bool IsHpAtLeast(const RobotObject* robot, int32_t value);
bool IsHpAtMost(const RobotObject* robot, int32_t value);
bool IsHpAtLeastPercent(const RobotObject* robot, int32_t value);
bool IsHpAtMostPercent(const RobotObject* robot, int32_t value);
bool IsHpAbovePercent(const RobotObject* robot, int32_t value);
bool IsHpBelowPercent(const RobotObject* robot, int32_t value);

// The units of the main and second unit lists that may hold parts (unit mask 0x800000002B), into out (cleared
// first); the count.
int32_t CollectPartHolderCandidates(CoordinatorListMng& out);
// Makes one temporary copy of a kind (1..86) permanent. When every temporary copy is equipped, the first holder
// gives its copy back and is re-equipped from the new permanent copy (reported in outUnit and outSlot; null and -1
// otherwise). False for another kind, or when the kind has no owned or no temporary copy, or none could be freed.
bool ConfirmTemporaryPart(int32_t kind, vela::mt::Coordinator** outUnit, int32_t* outSlot);

// The subject's context against the opponent has a non-zero effect type 112 total.
bool CanAttackAgain(vela::mt::Coordinator* unit, rask::mt::TagDun* tag, vela::mt::Coordinator* opponent,
                    rask::mt::TagDun* opponentTag);
// One uncached gathering of the subject with evaluation mask 8 and the compare value.
void GatherForSubjectWithValue(vela::mt::Coordinator* unit, rask::mt::TagDun* tag, int32_t value);
// Drops the cached contexts of both subjects and of a against b.
void DropPairEffectParams(vela::mt::Coordinator* unitA, rask::mt::TagDun* tagA, vela::mt::Coordinator* unitB,
                          rask::mt::TagDun* tagB);
// The squad has a map state and its slot-0 unit is the unit; the subject {tag, unit} is written either way.
bool IsSlot0Unit(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, EffectSubject& outSubject);
