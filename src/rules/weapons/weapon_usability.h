// Which weapons a unit can use now and against whom: the usability checks with their reason bits, the reach tests,
// counter, follow-up and support attacks with the automatic weapon choice, combination formations, support
// defenders and the surround levels of the squads. Members of the squad class in the rules' own terms
// (TagDun::ListCounterWeapons, ...) are free functions over the squad here.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "data/coordinator.h"
#include "data/unit_rules.h"

namespace rask::mt {
class TagDun;
}

// Reason bits (an OR of every reason that holds).
inline constexpr uint32_t kWeaponNoAmmo = 0x1;
inline constexpr uint32_t kWeaponNoEn = 0x2;
inline constexpr uint32_t kWeaponNoWill = 0x4;
inline constexpr uint32_t kWeaponNoSkill = 0x8;
inline constexpr uint32_t kWeaponTerrain = 0x10;
inline constexpr uint32_t kWeaponNoTarget = 0x20;
inline constexpr uint32_t kWeaponMoved = 0x40;
inline constexpr uint32_t kWeaponComboNotReady = 0x80;
inline constexpr uint32_t kWeaponNotForSupport = 0x100;
inline constexpr uint32_t kWeaponNotForFollowUp = 0x200;
inline constexpr uint32_t kWeaponNotForCounter = 0x400;
inline constexpr uint32_t kWeaponStunned = 0x4000;
inline constexpr uint32_t kWeaponOtherPilot = 0x8000;

// Use kinds.
inline constexpr int32_t kUseSupport = 1;
inline constexpr int32_t kUseFollowUp = 2;

using WeaponStates = std::array<int32_t, kWeaponSlotCount>;   // 1 usable, 0 not, -1 empty slot
using WeaponReasons = std::array<uint32_t, kWeaponSlotCount>;

// 1 usable, 0 not (reasons set), -2 a combination weapon that is not ready, -1 no weapon present (reasons 0).
int32_t CanUseWeapon(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, int32_t slot, int32_t moved,
                     int32_t useKind, int32_t firstSlot, uint32_t* reasons);
// The same against the attack-range marks of the map (BuildWeaponRangeCells first).
int32_t IsTargetInMarkedRange(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, int32_t slot,
                              rask::mt::TagDun* target, uint32_t* reason);
// IsTargetInMarkedRange of one squad's weapon against many targets: the weapon's rank on each of the four terrains
// is asked the first time a target needs it and kept, so one test serves while the unit's weapon values stay as
// they are (one listing of targets), and no longer.
class MarkedReachTest {
public:
    MarkedReachTest(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, int32_t slot);
    // The same for the unit's weapon in the slot, starting from the ranks the caller has already
    // (WeaponReach::terrainRanks, -1 where not asked).
    MarkedReachTest(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, const WeaponRecord* weapon,
                    const std::array<int8_t, 4>& knownRanks);
    // IsTargetInMarkedRange(tag, unit, slot, target, reason).
    int32_t Test(rask::mt::TagDun* target, uint32_t* reason);
    // The same for a target already found hostile to the squad (IsRelatedUnit).
    int32_t TestHostile(rask::mt::TagDun* target, uint32_t* reason);
    // The same for a hostile target already found on an attack-marked cell.
    int32_t TestHostileOnMarkedCell(rask::mt::TagDun* target, uint32_t* reason);

private:
    rask::mt::TagDun* tag_;
    vela::mt::Coordinator* unit_;
    const WeaponRecord* weapon_;
    bool everyone_;                         // a map weapon that hits every side
    std::array<int8_t, 4> terrainRanks_;  // -1 not asked yet
};
// The squad's own attack: per slot, usable against some target; the number of usable slots.
int32_t ListAttackWeapons(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, int32_t moved, WeaponStates& states,
                          WeaponReasons& reasons);

// The follow-up evaluation of one candidate (208 bytes).
struct FollowUpRecord {
    int32_t valid;
    int32_t ownFollowUp;  // the attacking unit's own second attack
    rask::mt::TagDun* tag;
    vela::mt::Coordinator* unit;
    int32_t expectedDamage;
    int16_t chosenSlot;   // -1 none
    int16_t reserved;
    int32_t states[kWeaponSlotCount];
    uint32_t reasons[kWeaponSlotCount];
    int32_t firstSlot;    // -1 none
    int32_t ailmentKind;  // of the first attack's weapon
};
static_assert(sizeof(FollowUpRecord) == 208);
inline constexpr int32_t kFollowUpRecords = 5;

// One row of the shared weapon-choice table.
struct WeaponChoiceEntry {
    int16_t valid;
    int16_t kills;
    int32_t expectedDamage;  // -1 when invalid
    int32_t usesClass;       // 0..4
    int16_t reserved;
    int16_t counter;
};
// The table the last ChooseBestWeapon wrote.
const std::array<WeaponChoiceEntry, kWeaponSlotCount>& GetWeaponChoiceTable();

// The slot a unit should use among the usable states (choice kinds 0 support, 1 follow-up, 2 counter): one that
// finishes the target off with the fewest spare uses, else the strongest with enough uses; -1 when none.
int32_t ChooseBestWeapon(rask::mt::TagDun* attackerTag, vela::mt::Coordinator* attacker,
                         rask::mt::TagDun* targetTag, vela::mt::Coordinator* target, int32_t choiceKind,
                         const WeaponStates& states, int32_t* expectedDamage, rask::mt::TagDun* mainTag,
                         int32_t firstSlot);

// The unit's second attack after the first slot, when its effects grant one.
int32_t EvaluateSecondAttack(rask::mt::TagDun* tag, int32_t firstSlot, rask::mt::TagDun* target,
                             FollowUpRecord& out);
// Whether the candidate squad can join the attack as a support attacker.
int32_t EvaluateSupportAttacker(rask::mt::TagDun* attacker, int32_t slot, rask::mt::TagDun* target,
                                rask::mt::TagDun* candidate, FollowUpRecord& out);
// Up to four support attackers, then the own second attack; the number of records.
int32_t EvaluateSupportAttacks(rask::mt::TagDun* tag, int32_t firstSlot, rask::mt::TagDun* target, int32_t unitSlot,
                               std::span<FollowUpRecord, kFollowUpRecords> out);
// The own follow-up first; else the unique pilot with most support attacks left; else the most damage.
int32_t PickFollowUpAttack(std::span<const FollowUpRecord> records);

namespace rask::mt {
// The counter-attack weapons against the attacking squad, and the chosen one; the number of usable slots.
int32_t ListCounterWeapons(TagDun* tag, int32_t unitSlot, TagDun* attacker, WeaponStates& states, int32_t& chosen,
                           WeaponReasons& reasons);
}  // namespace rask::mt

// Combination weapons.
bool IsComboWeaponReady(vela::mt::Coordinator* unit, int32_t slot);
void ListComboReadiness(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, std::span<uint8_t, kWeaponSlotCount> out);
bool CheckComboFormation(int32_t row, rask::mt::TagDun* user, vela::mt::Coordinator* userUnit);

// Whether the squad could stand on the other squad's movement layer.
bool CanStandOnLayerOf(const rask::mt::TagDun* tag, const rask::mt::TagDun* other);

// Support defenders: {squad, unit, marked 1 for the defended squad's own unit}.
struct SupportDefenderEntry {
    rask::mt::TagDun* tag;
    vela::mt::Coordinator* unit;
    int32_t own;
};
inline constexpr int32_t kSupportDefenders = 5;
struct SupportDefenderOutcome {
    int32_t outcome;  // 2 destroyed, 1 hit, 0 untouched
    int32_t damage;
    int32_t hpAfter;
    int32_t enAfter;
};
int32_t ListSupportDefenders(rask::mt::TagDun* attacker, int32_t flag, rask::mt::TagDun* defended,
                             std::span<SupportDefenderEntry> out);
int32_t ListDefenceCandidates(rask::mt::TagDun* attacker, int32_t flag, rask::mt::TagDun* defended,
                              vela::mt::Coordinator* defendedUnit, std::span<SupportDefenderEntry, kSupportDefenders> out);
// Forecasts each candidate twice and picks the one that fares best; the number of candidates (choice -1: none).
int32_t ChooseSupportDefender(rask::mt::TagDun* attacker, int32_t action, int32_t slot, int32_t option,
                              rask::mt::TagDun* defended, int32_t unitSlot,
                              std::span<SupportDefenderEntry, kSupportDefenders> candidates,
                              std::span<SupportDefenderOutcome, kSupportDefenders> forecasts, int32_t& choice);

// Surround levels (state-flag bits 7-8: 0 none, 1 two or three adjacent opponents, 2 four).
void UpdateSurroundLevels(rask::mt::TagDun* attacker, rask::mt::TagDun* target);
// For every hostile squad around the squad's side, over a count grid of width x height cells.
void UpdateSurroundLevelsForSide(rask::mt::TagDun* tag, int32_t width, int32_t height);
int32_t GetSurroundLevel(rask::mt::TagDun* target, rask::mt::TagDun* attacker);
// GetSurroundLevel, but 0 when the target's leading unit carries a part that cancels the surround.
int32_t GetSurroundGrade(rask::mt::TagDun* target, rask::mt::TagDun* attacker);
int32_t GetTagSurroundLevel(const rask::mt::TagDun* tag);
// i x (n / 5) over the n squads of the side group holding a unit, i of them with robot ability bit 52.
int32_t GetSideAuraHitBonus(rask::mt::TagDun* tag);
