// The effect engine's contexts: what the abilities in play add to one unit in one situation. A context
// (UnitEffectParams) is filled by running every ability entry that applies to its subject, applying the effects of
// each clause whose conditions hold into typed accumulators. Plain contexts and contexts against a second subject
// live in the general cache, attacker and defender contexts in the battle cache; both are emptied by
// ClearEffectCaches. The aura pass lets other units' abilities (effect types above 118) reach a unit on the map.
#pragma once
#include <cstdint>

#include "data/coordinator.h"
#include "rules/effects/effect_records.h"

namespace rask::mt {
class TagDun;
}
struct BattleSide;
struct BattleParticipantRecord;
struct UnitEffectParams;

// Whom an evaluation is for: the unit's squad on the map and the unit; either may be null. {null, null} is the null
// subject (no second party).
struct EffectSubject {
    rask::mt::TagDun* tag = nullptr;
    vela::mt::Coordinator* unit = nullptr;

    bool operator==(const EffectSubject& other) const = default;
    bool IsNull() const { return tag == nullptr && unit == nullptr; }
    // The pilot of the subject's unit; null without unit.
    PilotObject* GetPilot() const { return unit != nullptr ? unit->pilot : nullptr; }

    // Completes the subject: a unit's tag from the squads, or a tag's slot-0 unit; false when it cannot.
    bool Resolve();
    // The cached plain context; built when absent. Null without a unit.
    UnitEffectParams* GetEffectParams();
    // Both plain contexts made sure of, then the cached context of (this, second); built when absent.
    UnitEffectParams* GetEffectParamsAgainst(const EffectSubject& second);
    // True when own tag is on the map and ability `number` of the category has a clause with at least one condition,
    // all of them holding in the context.
    static bool TestAbilityConditions(UnitEffectParams& context, int32_t category, int32_t number);
};

// Battle and result information of a context; null sides and -1 roles outside battle.
struct EffectQueryHeader {
    const BattleSide* sideA = nullptr;
    const BattleSide* sideB = nullptr;
    int32_t indexA = 0;
    int32_t indexB = 0;
    uint32_t reserved = 0;
    int32_t resultRole = -1;  // 0..3 in result contexts
    int32_t sideKind = -1;    // the participant record's kind word in result contexts
    uint64_t reservedWords[3] = {};
};

// One accumulator. The percent slots of types 5, 6, 103..105, 125, 126 and 149..151 hold a float in `value`'s bits.
struct EffectAccumulator {
    int32_t value;
    uint8_t flags;
    uint8_t extra;  // type 26: the level step
    int16_t key;    // types 26, 98, 114
};

// Per weapon slot, in order: power, range, critical, hit, ammo percent, ammo, EN percent, EN, flag bits, required
// Will, terrain 0..3 maxima.
enum : int32_t {
    kWeaponPower,
    kWeaponRange,
    kWeaponCritical,
    kWeaponHit,
    kWeaponAmmoPercent,
    kWeaponAmmo,
    kWeaponEnPercent,
    kWeaponEn,
    kWeaponFlagBits,
    kWeaponWill,
    kWeaponTerrain0,
    kWeaponBlockSize = kWeaponTerrain0 + 4,
};

struct WeaponEffectBlock {
    EffectAccumulator slots[kWeaponBlockSize];
};

inline constexpr int32_t kEffectAccumulatorCount = 98;
inline constexpr int32_t kEffectHeadSlots = 86;  // slots 0..85 precede the weapon blocks, 86..97 follow them

struct UnitParamList {
    EffectAccumulator head[kEffectHeadSlots];
    WeaponEffectBlock weapons[kWeaponSlotCount];
    EffectAccumulator tail[kEffectAccumulatorCount - kEffectHeadSlots];

    // Slot 0..97 (callers pass catalogue slots only).
    EffectAccumulator& Slot(int32_t n) { return n < kEffectHeadSlots ? head[n] : tail[n - kEffectHeadSlots]; }
    const EffectAccumulator& Slot(int32_t n) const {
        return n < kEffectHeadSlots ? head[n] : tail[n - kEffectHeadSlots];
    }
};

inline constexpr int32_t kEffectListCount = 3;  // 0 own effects, 1 battle and aura effects, 2 given to the opponent

struct UnitEffectParams {
    EffectSubject subject;
    EffectSubject other;  // the opponent, or the receiver during the aura pass; null in plain contexts
    EffectQueryHeader header;
    UnitParamList lists[kEffectListCount];
    uint32_t mask = 0;          // condition kind 59; 0 in cached contexts
    uint32_t compareValue = 0;  // condition kind 16
    int32_t selectorIndex = -1;  // condition kind 24
    int32_t countRegister = 0;  // the last count of condition kinds 9..12
    uint8_t auraMarker = 0;
    uint8_t flaggedMarker = 0;
    uint8_t statsState = 255;  // 255 until the pilot stats are cached, then the halving flag they were made with
    int16_t cachedPilotStats[6] = {};
    UnitEffectParams* prev = nullptr;
    UnitEffectParams* next = nullptr;

    // A blank context for a subject against a second subject (the null subject for a plain context).
    void Reset(const EffectSubject& first, const EffectSubject& second);

    // Accessors of the accumulated bonuses (effect_accessors.cpp). "All lists" sums one slot over the three lists.
    int32_t GetPilotStat1Bonus() const;
    int32_t GetPilotStat2Bonus() const;
    int32_t GetPilotStat3Bonus() const;
    int32_t GetPilotStat4Bonus() const;
    int32_t GetPilotStat5Bonus() const;
    int32_t GetPilotStat6Bonus() const;
    int32_t GetMaxSpBonus() const;
    int32_t GetBattlePilotStat1Bonus() const;
    int32_t GetBattlePilotStat2Bonus() const;
    int32_t GetBattlePilotStat3Bonus() const;
    int32_t GetBattlePilotStat4Bonus() const;
    int32_t GetBattlePilotStat5Bonus() const;
    int32_t GetBattlePilotStat6Bonus() const;
    int32_t GetMaxHpBonus() const;
    int32_t GetMaxEnBonus() const;
    int32_t GetStoredCombatStat1Bonus() const;
    int32_t GetStoredCombatStat2Bonus() const;
    int32_t GetStoredCombatStat3Bonus() const;
    int32_t GetStoredMoveBonus() const;
    int32_t GetTerrainRankBonus0() const;
    int32_t GetTerrainRankBonus1() const;
    int32_t GetTerrainRankBonus2() const;
    int32_t GetTerrainRankBonus3() const;
    int32_t GetCombatStat1Bonus() const;
    int32_t GetCombatStat2Bonus() const;
    int32_t GetCombatStat3Bonus() const;
    int32_t GetMoveBonus() const;
    int32_t GetAccuracyBonus() const;
    int32_t GetEvasionBonus() const;
    int32_t GetHitChanceBonus() const;
    int32_t GetEvadeChanceBonus() const;
    int32_t GetHitHalving() const;
    // (list-1 + 100) x (list-0 + 100), float product truncated: 10000 = no change.
    int32_t GetDamageDealtFactor() const;
    int32_t GetDamageTakenFactor() const;
    int32_t GetPointsFactor() const;
    int32_t GetMoneyFactor() const;
    int32_t GetExpFactor() const;
    // ((list-1 + 100) x (list-0 + 100)) / 100: 100 = no change.
    int32_t GetBaseDamagePercent() const;
    int32_t GetCriticalBonus() const;
    int32_t GetBattleWillBonus() const;
    int32_t GetDefensiveSkillGrant() const;
    int32_t GetDefensiveSkillWillCap() const;
    // The type-98 value when its key equals the low 16 bits of `key`; else 0.
    int32_t GetKeyedValue(int32_t key) const;
    // The type-26 record when its key is non-zero.
    bool GetSkillLevelRecord(EffectAccumulator& out) const;
    int32_t GetMotionWillThreshold() const;
    int32_t GetRepairPercent() const;
    int32_t GetRepairRangeBonus() const;
    int32_t GetSupplyRangeBonus() const;
    int32_t GetWillEffectValue() const;
    int32_t GetSpCostPercent() const;
    int32_t GetPhaseSpGain() const;
    int32_t GetAuraSpGain() const;
    int32_t GetEntrySpGain() const;
    int32_t GetCrewEntrySpGain() const;
    int32_t GetPhaseWillGain() const;
    int32_t GetEntryWillGain() const;
    int32_t GetHpRegenPercent() const;
    int32_t GetHpRegen() const;
    int32_t GetEnRegenPercent() const;
    int32_t GetEnRegen() const;
    bool HasType94() const;
    bool HasType96() const;
    bool TestType99Bits(int32_t mask) const;
    // Per weapon slot; a slot above 20 gives the default (0; ammo percent 0; EN percent 100).
    int32_t GetWeaponPowerBonus(int32_t slot) const;
    int32_t GetWeaponRangeBonus(int32_t slot) const;
    int32_t GetWeaponCriticalBonus(int32_t slot) const;
    int32_t GetWeaponHitBonus(int32_t slot) const;
    int32_t GetWeaponAmmoPercent(int32_t slot) const;  // value + 100
    int32_t GetWeaponAmmoBonus(int32_t slot) const;
    int32_t GetWeaponEnPercent(int32_t slot) const;    // value + 100
    int32_t GetWeaponEnBonus(int32_t slot) const;
    int32_t GetWeaponFlagBits(int32_t slot) const;
    int32_t GetWeaponWillBonus(int32_t slot) const;
    int32_t GetWeaponTerrainBonus(int32_t slot, int32_t terrain) const;
    bool HasWeaponFlag(int32_t slot, int32_t mask) const;

    // True when the context's own tag is on the map and skill `number` has a clause whose conditions all hold.
    static bool TestSkillConditions(UnitEffectParams& context, int32_t number);
};

// The cached plain context of {tag, unit}; null when `unit` is null.
UnitEffectParams* GetEffectParams(vela::mt::Coordinator* unit, rask::mt::TagDun* tag);
// The attacker's and defender's battle contexts of an exchange, from the battle cache.
void GetBattleEffectParamsPair(const BattleSide* sideA, int32_t indexA, const BattleSide* sideB, int32_t indexB,
                               UnitEffectParams*& attacker, UnitEffectParams*& defender);
// Fills two caller-owned contexts for a battle exchange: no aura pass, no caching.
void BuildBattleResultEffectParams(UnitEffectParams& contextA, UnitEffectParams& contextB,
                                   const BattleParticipantRecord& participantA,
                                   const BattleParticipantRecord& participantB, int32_t roleA, int32_t roleB);

enum class EffectCacheKind { General, Battle };
// Builds a context of (subject, second), appends it to the cache and returns it; null when no node can be had.
UnitEffectParams* BuildEffectParams(const EffectSubject& subject, const EffectSubject& second, EffectCacheKind cache);

// Fill a context from its first subject's abilities: types below 118, respectively every type (and the second
// subject must resolve too).
void GatherUnitEffects(UnitEffectParams& context);
void GatherBattleEffects(UnitEffectParams& context);

// One aura source (the context's subject) evaluated from its own point of view against the receiver (its second
// subject): the source's effects above type 118 land in the receiver's lists; abilities only, or with its skills
// and the commander aura.
void GatherAuraEffects(UnitEffectParams& context, bool abilitiesOnly);
// The aura pass: the effects above type 118 of every aura source land in the context's lists 1 and 2.
void ApplyAuraSources(UnitEffectParams& context);
// Over the list as it stands: the sources' pilot and robot abilities only, no opponent skipped; the second subject
// is null afterwards.
void ApplyAuraSourcesAbilitiesOnly(UnitEffectParams& context);
// The aura sources among the tags (null: the tags in play): subjects with a clause that has a condition and an
// effect above type 118, or whose support range is 5.
void BuildAuraSourceList(TagListMng* tags);
void BuildAuraSourceListAbilitiesOnly(TagListMng* tags);
void ResetAuraSources();
bool IsAuraSourceListBuilt();
int32_t CountAuraSources();

// Drop the first cached general node of (subject, null), respectively (subject, second).
void DropEffectParams(const EffectSubject& subject);
void DropEffectParamsAgainst(const EffectSubject& subject, const EffectSubject& second);
// The cached plain context; never builds.
UnitEffectParams* FindCachedEffectParams(const EffectSubject& subject);
// Empties the aura-source list, the general cache and the battle cache.
void ClearEffectCaches();
// Nodes in the caches (tests and the benchmark).
int32_t CountCachedEffectParams(EffectCacheKind cache);

// Whether a tag is on the map: state bit 2 without bit 29, or bit 6.
bool IsTagOnMap(const rask::mt::TagDun* tag);

// Applies ability `number` of the category with its level chain through the gather's type filter.
enum class EffectTypeFilter { General, Battle, Aura };
void ApplyAbilityEntry(UnitEffectParams& context, int32_t category, int32_t number, EffectTypeFilter filter);
