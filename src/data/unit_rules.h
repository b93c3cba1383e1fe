// The unit rules as the data model reads them: the robots' and weapons' derived values, the squads' map queries, the
// pilots' skills and stats, the unit masks and the requests of roster changes. The rules (src/rules) define them and
// their own headers include this one; the data model's services and windows call them through here, so nothing in
// src/data includes a header of the rules.
#pragma once
#include <cstdint>
#include <span>

#include "data/coordinator.h"

struct MapWeaponPoint;

// Robot values
// Query-time armour, mobility and sight: stored values, effect types 85..87, the Will-driven systems and the robot's
// ailments (or those the battle-flag word is about to inflict: 0x8 mobility, 0x80 armour, 0x200 sight); each at
// least 0.
int32_t GetCombatStat1(const vela::mt::Coordinator* unit, const uint32_t* battleFlags = nullptr);  // armour
int32_t GetCombatStat2(const vela::mt::Coordinator* unit, const uint32_t* battleFlags = nullptr);  // mobility
int32_t GetCombatStat3(const vela::mt::Coordinator* unit, const uint32_t* battleFlags = nullptr);  // sight
// Stored movement + effect type 88 + the tension movement bonus (16-bit sum); the stored movement alone without a
// context.
uint16_t GetMovement(const vela::mt::Coordinator* unit);
// The stored values; 0 without robot data.
int32_t GetMaxHp(const vela::mt::Coordinator* unit);
int32_t GetHp(const vela::mt::Coordinator* unit);
int32_t GetEn(const vela::mt::Coordinator* unit);
int32_t GetPartSlotCount(const vela::mt::Coordinator* unit);
// Sum of the five levels x 100 / 50 (75 in the extended-upgrade mode).
int32_t GetUpgradePercent(const RobotObject* robot);

// Weapon values
// Base power + upgrade-table power + parts + a positive effect bonus. Without an effect bonus the sum is kept to
// 16 bits.
int32_t GetWeaponPower(vela::mt::Coordinator* unit, const WeaponRecord* weapon, uint32_t mask);
// EN per use: x 90 / 100 with an EN-saving part, then x percent / 100 + bonus from effects, never below 0. A weapon
// without a base cost costs nothing whatever the sources say.
int32_t GetWeaponEnCost(vela::mt::Coordinator* unit, const WeaponRecord* weapon, uint32_t mask);
// Maximum shots (the shots a full gauge holds for the slot's kind); with `raw`, base ammunition + a positive
// ammunition bonus.
int32_t GetWeaponAmmo(vela::mt::Coordinator* unit, const WeaponRecord* weapon, bool raw);
// Maximum range with bonuses (a map weapon's is never changed), at least the minimum range.
int32_t GetWeaponMaxRange(vela::mt::Coordinator* unit, const WeaponRecord* weapon, uint32_t mask);
int32_t GetWeaponMinRange(vela::mt::Coordinator* unit, const WeaponRecord* weapon, uint32_t mask);
// Attributes: the record's flag, or what parts, spirits, robot abilities and effects grant.
bool IsWeaponUsableAfterMove(vela::mt::Coordinator* unit, const WeaponRecord* weapon, uint32_t mask);
bool IsBeamWeapon(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
bool IsCounterWeapon(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
bool IsGravityWeapon(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
// The status ailment the weapon inflicts (an effect-granted one before the record's own).
int32_t GetWeaponSpecialEffect(vela::mt::Coordinator* unit, const WeaponRecord* weapon);
bool IsComboWeapon(const WeaponRecord* weapon);
bool IsMapWeapon(const WeaponRecord* weapon);

// Squad queries
namespace rask::mt {
// The layers the squad's unit may take on a cell: 2 air, 8 ground, 0x20 water, 0x80 under.
uint8_t GetCellMoveFlags(const TagDun* tag, int32_t x, int32_t y);
// Movement range: the slot-0 unit's movement, +3 with spirit effect 10, +2 with EX action 0; at most 20.
int32_t GetMoveRange(const TagDun* tag);
}  // namespace rask::mt
// Side 0 and not AI-controlled (bit 0 of the map state's AI bits); false for null.
bool IsActivePlayerTag(const rask::mt::TagDun* tag);
// The side-relation test of the event layer: whether a treats b as a target.
bool IsRelatedUnit(const rask::mt::TagDun* a, const rask::mt::TagDun* b);
// The cell move flags of a movement value at a cell.
uint8_t GetCellMoveFlags(uint16_t moveInfo, int32_t x, int32_t y);
// 0, 1, 2 or 3: how the squad stands on its cell's terrain (force: as if its layer were offered there).
int32_t GetTagCellTerrainMode(const rask::mt::TagDun* tag, int32_t force);
// Terrain class (0 water, 1 land, 2 space) of the squad's cell or of a cell; land off the map.
int32_t GetTagCellTerrainValue(const rask::mt::TagDun* tag);

// Movement and crew values
// The robot's movement-type index from bits 0-3 of its definition's flag word (54, 18, 6, 2 each); with bit 4, 54,
// 60 and 6 become the special forms 81, 82 and 83. 0 without a robot definition.
namespace vela::mt {
int32_t GetMoveTypeIndex(const Coordinator* unit);
}  // namespace vela::mt
// The movement value of the squad's slot-0 unit at its own cell: low byte four 2-bit levels (air, ground, water,
// under: 0 none, 1 some, 2 all members can), high byte the move-type code (81, 82, 83 the special forms); 0 without
// a unit.
namespace rask::mt {
uint16_t GetCellMoveValue(const TagDun* tag);
}  // namespace rask::mt
// Movement-type flags 0..2 (air, ground, water) of the robot's stored capability bits; flag 3 (under) is never set.
bool IsRobotMoveFlag0(const vela::mt::Coordinator* unit, const RobotObject* robot);
bool IsRobotMoveFlag1(const vela::mt::Coordinator* unit, const RobotObject* robot);
bool IsRobotMoveFlag2(const vela::mt::Coordinator* unit, const RobotObject* robot);
bool IsRobotMoveFlag3(const vela::mt::Coordinator* unit, const RobotObject* robot);
// Whether a crew member holds spirit effect n, through the spirit flag-bit table; false for n = 0 and for an index
// without a flag.
bool HasCrewSpiritEffect(const vela::mt::Coordinator* unit, int32_t index);

// Unit masks
using UnitPredicate = bool (*)(vela::mt::Coordinator* unit);
// Appends the units of `source` that pass the mask and the predicate (when given) to `destination` (not cleared),
// pairing by robot or pilot as bits 62 and 63 ask; the destination's count. Not reentrant: the pairing marks are
// shared, so a predicate must not start another pairing collection.
int32_t CollectUnitsByMask(const CoordinatorListMng& source, CoordinatorListMng& destination, uint64_t mask,
                           UnitPredicate predicate);
// Among the units of `list` in the unit's shape-change group, the first passing kTagUnitMask (one per robot and
// pilot); null when none or when the unit itself is among them.
vela::mt::Coordinator* FindLinkedUnitByMask(const CoordinatorListMng& list, vela::mt::Coordinator* unit);
// Whether the robot id is in its current form: not -1, and without shape change or a key of the state holder.
bool CheckLinkedIdsFlag(int32_t robotId);
// The mask of units that may stand in a squad, also the linked-unit mask.
inline constexpr uint64_t kTagUnitMask = 0xc001451400000020ull;

// Ability texts
inline constexpr int32_t kAbilityTextSize = 512;
// The scene text table's text of a key, or the key itself when the table lacks it; returns the stored value (1 for
// a missing key).
int32_t GetSceneText(const char* key, std::span<char, kAbilityTextSize> out);

// Robot ability checks
// Robot ability bit 24 (supply), 25 (repair) and 34 (adjacent support); false without robot or pilot.
bool HasRobotAbility24(const vela::mt::Coordinator* unit);
bool HasRobotAbility25(const vela::mt::Coordinator* unit);
bool HasRobotAbility34(const vela::mt::Coordinator* unit);

// Pilot skills
// The level of the pilot's skill in the group of skill id `skillId`; 0 when none.
int32_t PilotHasSkill(const PilotObject* pilot, int32_t skillId);

// Skill tables
// The group of an id's row (0 for an id without a row).
int32_t GroupOfSkillId(int32_t id);

// Status ailments
// Level 0..3 of a kind on the pilot (robot); 0 for a kind of the other side, outside 1..9 or without a record.
int32_t GetPilotAilmentLevel(const PilotObject* pilot, int32_t kind);
int32_t GetRobotAilmentLevel(const RobotObject* robot, int32_t kind);
// A fixed pilot (definition flag 0x80000) of non-zero first base stat while bit 31 of the game-state flag word is set:
// its battle stats are halved as by ailment 5, and the ailment display counts it as afflicted.
bool IsFlaggedDefinition(const PilotObject* pilot);

// Squad tension
inline constexpr int32_t kTensionMax = 10;
// The tension (0..10) of an active player squad; 0 for any other squad.
int32_t GetTagTension(const rask::mt::TagDun* tag);
// Whether EX action i (0..3) is on; the test takes i modulo 32.
bool IsTagExActionActive(const rask::mt::TagDun* tag, int32_t i);

// Squad collectors: the most squads one collection lists.
inline constexpr int32_t kMaxCollectedSquads = 243;

// Roster resets
// Refreshes the pilot from its definition; with flag 8 also clears its locks and spirit flags, sets Will to 100
// and clears its counters.
void ResetPilotForNewGame(PilotObject* pilot, uint32_t flags);

// Crew refresh
// Clears the crew's and the robot's ailments and lock timers and the crew's spirit flags, then recomputes the
// robot.
void RefreshCrew(vela::mt::Coordinator* unit);

// Upgrade levels
// The level of kind 0..5 of the unit's robot; 0 for another kind or without robot data.
int32_t GetUnitUpgradeLevel(const vela::mt::Coordinator* unit, int32_t kind);

// Target lists
// Nothing unless the weapon is usable for the squad's own attack.
int32_t ListUsableWeaponTargets(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, int32_t slot, int32_t moved,
                                const MapWeaponPoint* point, std::span<rask::mt::TagDun*> out, bool highlight);

// Weapon usability
// Use kinds.
inline constexpr int32_t kUseOwnAttack = 0;
inline constexpr int32_t kUseCounter = 3;
// 1 when the target is hostile, within the weapon's range and the weapon's rank on its terrain is not 4.
int32_t IsTargetInReach(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, int32_t slot, rask::mt::TagDun* target,
                        uint32_t* reason);
// 1 usable with a hostile searchable squad in marked reach; 0 usable but none; else CanUseWeapon's answer.
int32_t CanUseWeaponOnAnyTarget(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, int32_t slot, int32_t moved,
                                int32_t useKind, uint32_t* reasons);

// Pilot values
// Maximum Will: 180, 160 with a part of byte 115 = 11 and none of 7, plus the maximum-Will bonus; at most 300.
int16_t GetPilotMaxWill(const PilotObject* pilot);

// Form changes
// ChangeUnitToForm; failing that, through the intermediate form of the id (the result then holds only the units of
// the second change).
bool ChangeUnitFormById(int32_t robotId, uint32_t flags);

// Part slots
// The definition's slot count, +1 with full custom bonus 8, +1 for a robot of the extra-slot families that has its
// custom bonus (robot ability), at most 4; 0 without definition.
int32_t GetUnitPartSlotCount(const vela::mt::Coordinator* unit);

// Pilot stats
struct PilotStats {
    int16_t stats[6];    // adjusted stats 1..6
    int16_t changes[6];  // -1, 0 or 1: the adjusted stat below, equal to or above the stored one
};

// Fills `out` for the pilot; battleState points to the unit's battle-state word (bit 0x100 halves), or is null.
// The pilot's unit among the squads in play keeps a copy of the stats in its plain effect context whenever the
// halving changes.
void ComputePilotStats(PilotObject* pilot, PilotStats& out, const uint32_t* battleState);
// One adjusted stat (n = 1..6; 0 otherwise).
int32_t GetPilotStat(PilotObject* pilot, int32_t n, const uint32_t* battleState = nullptr);

// Follow-up rule operations of roster changes
namespace vela::mt {
class Coordinator;
struct ChangeRecord;
}  // namespace vela::mt

// A unit joined: its robot built at the record's levels, its pilot joined; unless flag 0x10 or the one-shot switch,
// its BGMs are unlocked, its robot marked seen and its candidate pilots shown (else hidden).
bool JoinUnitRequest(const vela::mt::ChangeRecord& record, vela::mt::Coordinator* unit);
bool UpgradeRobotRequest(const vela::mt::ChangeRecord& record, CoordinatorListMng* list);
bool GrantToListRequest(const vela::mt::ChangeRecord& record, CoordinatorListMng* list);
bool RefreshListRequest(const vela::mt::ChangeRecord& record, CoordinatorListMng* list);
// Runtime data moves from the first unit to the second.
bool TransferUnitRequest(const vela::mt::ChangeRecord& record, vela::mt::Coordinator* from, vela::mt::Coordinator* to);
bool ReleaseRobotRequest(const vela::mt::ChangeRecord& record, vela::mt::Coordinator* unit);
bool RefreshLinkedRequest(const vela::mt::ChangeRecord& record, vela::mt::Coordinator* unit);
bool MoveRobotRequest(const vela::mt::ChangeRecord& record, vela::mt::Coordinator* from, vela::mt::Coordinator* to);
bool MovePilotRequest(const vela::mt::ChangeRecord& record, vela::mt::Coordinator* from, vela::mt::Coordinator* to);
bool MarkRobotRequest(const vela::mt::ChangeRecord& record, CoordinatorListMng* list);
bool AddPartsRequest(const vela::mt::ChangeRecord& record);
bool CleanRobotRequest(const vela::mt::ChangeRecord& record, vela::mt::Coordinator* unit);

// The one-shot switch of the join request: while set, the next join unlocks nothing and hides its candidate pilots
// as flag 0x10 would, and clears the switch. Scripts set it (SuppressNextJoinUnlock).
void SetJoinUnlockSuppressed(bool suppressed);
bool IsJoinUnlockSuppressed();

// Linked units
inline constexpr int32_t kLinkedUnitCapacity = 21;
// The mask of CollectLinkedUnits that admits every kind and the unit itself.
inline constexpr uint32_t kLinkMaskAllWithSelf = 0xFFFF;

struct LinkedUnitEntry {
    vela::mt::Coordinator* unit;
    RobotObject* robot;
    int32_t kind;
};

namespace vela::mt {
// The unit itself first when mask bit 0 is set, then its linked units among the director's first unit list and,
// with the flag, its second list, each admitted by the mask; at most 21 in all. The count.
int32_t CollectLinkedUnits(Coordinator* unit, std::span<LinkedUnitEntry, kLinkedUnitCapacity> out, uint32_t mask,
                           int32_t secondList);
}  // namespace vela::mt
