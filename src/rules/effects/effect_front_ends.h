// The small functions the rest of the game calls around the effect engine: one-shot evaluations that run the
// abilities of a unit at a given moment only for their immediate actions (the evaluation mask tells the conditions
// which moment it is), queries that build a fresh context and answer one value, and the per-weapon values of a unit.
// Every function tolerates null units, tags and weapons and then answers its default.
#pragma once
#include <array>
#include <cstdint>

#include "rules/effects/effect_params.h"

struct BattleSide;
struct WeaponRecord;

// Evaluation masks (condition kind 59).
inline constexpr uint32_t kEffectMaskFullUpgrade = 2;
inline constexpr uint32_t kEffectMaskAfterBattle = 4;
inline constexpr uint32_t kEffectMaskOwnMoment = 8;
inline constexpr uint32_t kEffectMaskSpiritCommand = 16;
inline constexpr uint32_t kEffectMaskTagTurn = 32;
inline constexpr uint32_t kEffectMaskBeforeTagTurn = 64;

// {tag, unit} with mask 16 and the spirit command as compare value.
void RunUnitEffectsWithMask16(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, PilotObject* pilot, int32_t value);
void RunTagEffectsWithMask(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, uint32_t mask);
// Every tag in play with its slot-0 unit (tags without one skipped).
void RunTagsInPlayEffectsMask64();
void RunTagsInPlayEffectsMask32();
// Every tag of the list with its slot-0 unit, mask 32; a non-zero type-57 total raises the tag's tension by it.
void RunTagListEffectsMask32(const TagListMng& tags);
// The participant's {tag, unit} with mask 4; sideA of the header is the participant's side when sideAFirst.
void RunBattleSideEffectsMask4(const BattleSide& participantSide, const BattleSide& otherSide, bool sideAFirst);

// After a battle (nothing for a scripted one): the after-battle evaluations of the two main participants, each with
// the other's side as its opponent side, then of each support subject that has both squad and unit (the support
// attacker and the support defender), each with an aura run from the supporter to the unit it supported.
struct BattleSupportSubject {
    EffectSubject supporter;
    EffectSubject supported;
};
void RunBattleResultEffects(const BattleSide& attacker, const BattleSide& defender,
                            const BattleSupportSubject& supportAttack, const BattleSupportSubject& supportDefence,
                            bool scripted);

// Queries over a fresh context of {tag, unit} (gathered, no aura pass, not cached).
bool QueryUnitEffectValue(vela::mt::Coordinator* unit, int32_t& out);  // type 114, written when non-zero
int32_t GetUnitSupplyRangeBonus(vela::mt::Coordinator* unit, rask::mt::TagDun* tag);
int32_t GetUnitWillEffectValue(vela::mt::Coordinator* unit, rask::mt::TagDun* tag);  // type 95 - 10
int32_t GetUnitRepairRangeBonus(vela::mt::Coordinator* unit, rask::mt::TagDun* tag);
int32_t GetUnitRepairPercent(vela::mt::Coordinator* unit, rask::mt::TagDun* tag);
bool HasUnitType96(vela::mt::Coordinator* unit);
bool HasUnitType94(vela::mt::Coordinator* unit, rask::mt::TagDun* tag);
// Over the unit's plain (cached) context.
int32_t GetUnitKeyedEffectValue(vela::mt::Coordinator* unit, int32_t key);
bool HasUnitType99Bit0(vela::mt::Coordinator* unit);
// Whether an aura source applies a record with flag bit 1 to the subject (aura pass alone, nothing gathered).
bool HasFlaggedEffect(const EffectSubject& subject);

// Per-weapon values of the unit's plain context at the weapon's slot.
int32_t GetWeaponAmmoEffect(vela::mt::Coordinator* unit, const WeaponRecord* weapon, int32_t& outPercent);
int32_t GetWeaponCriticalEffect(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
int32_t GetWeaponHitEffect(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
int32_t GetWeaponPowerEffect(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
int32_t GetWeaponRangeEffect(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
// The status ailment a weapon inflicts: the lowest of flag bits 0..8 when any of bits 1..9 is granted, else the
// weapon's own ailment kind.
int32_t GetWeaponAilmentOverride(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
int32_t GetWeaponTerrainRankEffect(vela::mt::Coordinator* unit, const WeaponRecord* weapon, int32_t terrain);
// The effect values of a weapon's reach from one look at the context: GetWeaponRangeEffect, and
// GetWeaponTerrainRankEffect on terrains 0..3.
struct WeaponReachEffects {
    int32_t range;
    std::array<int32_t, 4> terrainRanks;
};
WeaponReachEffects GetWeaponReachEffects(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
bool IsWeaponFlag1024Granted(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
bool IsWeaponFlag65536Granted(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
bool IsWeaponFlag2048Granted(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
// EN percent + 100 and EN bonus; true when either changes the cost.
bool GetWeaponEnCostEffect(vela::mt::Coordinator* unit, const WeaponRecord* weapon, int32_t& outPercent,
                           int32_t& outBonus);
bool GetWeaponWillEffect(vela::mt::Coordinator* unit, const WeaponRecord* weapon, int32_t& out);

// Constant hooks for rules that reduce to a constant.
inline bool EffectStubTrue() { return true; }
inline bool EffectStubFalse() { return false; }
inline int32_t EffectStubZero() { return 0; }
inline int32_t EffectStubIdentity(int32_t value) { return value; }
inline int32_t EffectStub100() { return 100; }
inline void EffectStubIgnoreUnit(vela::mt::Coordinator*) {}
inline void EffectStubIgnoreValue(int32_t) {}
