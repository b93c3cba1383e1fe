// The data form of every skill, pilot ability and robot ability: an ability is a list of clauses, a clause a list of
// conditions and a list of typed effect records. The effect engine (effect_params.h) evaluates them into the typed
// accumulators of a context. The records are constant data; the catalogues below say what each effect type feeds
// and how repeated records merge, and which condition kinds exist.
#pragma once
#include <cstdint>

// One test of a clause. Kinds 0..61; any other kind is false.
struct EffectCondition {
    int32_t kind;
    int32_t value;   // threshold, key or mask
    uint32_t wordA;  // a key (kinds 11, 12) or an expected truth value (kinds 60, 61)
    uint32_t wordB;  // inner radius (9..11, 30), id family in the low half (13), expected value (49)
    int16_t radius;  // outer radius (9..11, 30)
};

// One typed bonus or action. Types not in the catalogue do nothing.
struct EffectRecord {
    int16_t type;
    int32_t value;
    uint8_t flags;           // OR-ed into the fed accumulator's flags; bit 1 also raises the context's flagged marker
    int32_t weaponSelector;  // per-weapon types 60..74 (kWeaponSelect*); type 26: low byte the level step
    int32_t param;           // spirit command, flag or bit number, radius, 16-bit key, or 1 for a type's variant
};

// Conditions all hold -> effects apply in array order. Both counts 0: the empty clause.
struct EffectClause {
    int16_t conditionCount;
    int16_t effectCount;
    int32_t reserved;
    const EffectCondition* conditions;
    const EffectRecord* effects;
};

// The one empty clause (no conditions, no effects) that entries without numeric effects share.
inline constexpr EffectClause kEmptyEffectClause{0, 0, 0, nullptr, nullptr};

inline constexpr int kTextKeyCount = 5;
inline constexpr int kTextKeySize = 32;  // NUL-terminated, at most 31 characters

// Five text keys of a table entry (rules/tables/text_keys.h builds them).
struct TextKeyBlock {
    char keys[kTextKeyCount][kTextKeySize];
};

enum : int32_t {
    kAbilityNone = 0,
    kAbilitySkill = 1,
    kAbilityPilot = 2,
    kAbilityRobot = 3,
};

struct AbilityEntry {
    int32_t category;         // kAbility*
    int32_t id;               // skill id, or the id family of the owning pilot or robot
    int32_t previousLevelId;  // the entry one level below (applied after this one); 0 none
    int32_t clauseCount;
    const EffectClause* clauses;  // null when the count is 0
    TextKeyBlock textKeys;        // key 3 the display-name key
};

// A run of the ability index: ability number n of a category is position first + n, for 1 <= n < |last - first|.
struct AbilityIndexEntry {
    int32_t category;  // 0 separates the categories
    int32_t id;
    const AbilityEntry* entry;  // resolved at start-up (BuildAbilityIndex)
};

struct AbilityCategoryRange {
    int32_t first;
    int32_t last;
};

// Weapon selectors of the per-weapon types: 0 and above are the slot mask itself (bit s = slot s), and so is any
// negative value not listed here.
enum : int32_t {
    kWeaponSelectAll = -1,
    kWeaponSelectByte32 = -2,      // weapon byte 32 equal to 1
    kWeaponSelectNotMap = -3,      // not a map weapon
    kWeaponSelectRanged = -4,      // not a map weapon and range above 1 (or the type-60 bonus already above 0)
    kWeaponSelectKind0 = -5,       // weapon kind 0
    kWeaponSelectKind1 = -6,       // weapon kind 1
    kWeaponSelectPlain = -10,      // neither flag 0x40 nor 0x2000
    kWeaponSelectBeam = -11,       // flag 0x40
    kWeaponSelectGravity = -12,    // flag 0x2000
};

// How repeated records of a type merge into their accumulator.
enum class EffectMerge : uint8_t {
    None,           // does nothing
    Add,            // value summed, flags OR-ed
    ScaledAdd,      // add; with param 1 value x the count register
    PercentFloat,   // (v + 100) x (old + 100) / 100 - 100 in single precision
    PercentInt,     // the same in int32, truncating
    Max,            // kept when larger, flags replaced
    Overwrite,      // value and flags replaced
    Or,             // value and flags OR-ed
    Act,            // an immediate action while gathering
    OverwriteLevel, // type 26: value, flags, level step (extra) and key
    OverwriteKey,   // type 98: value, flags and key
    AddKey,         // type 114: add, key overwritten
    AddOrSupport,   // type 115: add; param 1 overwrites with the support range
    MaxByDistance,  // type 123: the support bonus by distance, kept when larger
};

// Where a type's records land: list 0, 1 or 2 and the accumulator slot, or a slot of the weapon blocks.
inline constexpr int8_t kEffectListWeapon = 3;
inline constexpr int8_t kEffectListNone = -1;

struct EffectTypeInfo {
    int8_t list;    // 0..2, kEffectListWeapon or kEffectListNone
    int8_t slot;    // accumulator slot 0..97, or the weapon block slot 0..13
    EffectMerge merge;
};

inline constexpr int kEffectTypeLast = 172;
// The catalogue row of a type; {none, none, None} for types outside 1..172 and the types that do nothing.
EffectTypeInfo GetEffectTypeInfo(int32_t type);

// The condition kinds by what they read.
enum class ConditionClass : uint8_t {
    Always,      // 0
    RobotHp,     // 1..6
    Will,        // 7, 8
    Count,       // 9..13
    Own,         // 14..27: own tag, pilot or robot, scenario, phase
    TwoSubject,  // 28..36: need the second subject's tag and unit
    Other,       // 37..39: the second subject's unit, unchecked
    Battle,      // 40..49: both battle sides, participant 0 on each
    Result,      // 50..58: result contexts only
    Flag,        // 59..61
    Invalid,
};

inline constexpr int kConditionKindLast = 61;
ConditionClass GetConditionClass(int32_t kind);
