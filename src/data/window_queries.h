// What windows, list rows and sort keys read of a unit or a squad (tag): values, identities and classes. Every query
// takes a null subject and answers a fixed default, so callers never test for presence.
#pragma once
#include <cstdint>

#include "data/records/unit_objects.h"

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

// Display names; the texts stay owned by the data or by the system-text dictionary. A missing pilot reads as the
// system text "BTKW_DISPNAME_NOPILOT", a missing robot or squad as "BTKW_DISPNAME_NOROBOT" (empty when the
// dictionary lacks them).
const char* GetPilotName(const PilotObject* pilot);
const char* GetUnitPilotName(const vela::mt::Coordinator* unit);
const char* GetRobotName(const RobotObject* robot);
const char* GetUnitRobotName(const vela::mt::Coordinator* unit);

// Current and maximum HP and EN of the unit's robot, as its runtime record holds them; 0 without unit or robot.
int32_t GetUnitHp(const vela::mt::Coordinator* unit);
int32_t GetUnitMaxHp(const vela::mt::Coordinator* unit);
int32_t GetUnitEn(const vela::mt::Coordinator* unit);
int32_t GetUnitMaxEn(const vela::mt::Coordinator* unit);
// The movement and the three combat stats (armour, mobility, sight) as the rules give them (GetMovement,
// GetCombatStat1..3 without an opponent: effects, Will systems and ailments in play), as signed 16-bit values; 0
// without unit or robot.
int32_t GetUnitMovement(const vela::mt::Coordinator* unit);
int32_t GetUnitCombatStat1(const vela::mt::Coordinator* unit);
int32_t GetUnitCombatStat2(const vela::mt::Coordinator* unit);
int32_t GetUnitCombatStat3(const vela::mt::Coordinator* unit);
// The ids of the unit's pilot and robot; -1 without unit, part or definition.
int32_t GetUnitPilotId(const vela::mt::Coordinator* unit);
int32_t GetUnitRobotId(const vela::mt::Coordinator* unit);

// Robot record reads (0 without robot runtime record).
// Upgrade level of kind 0..5 (HP, EN, sight, mobility... nibbles of bytes 129-131, kind 5 the weapon level); 0 for
// any other kind.
int32_t GetUnitRobotUpgradeLevel(const vela::mt::Coordinator* unit, int32_t kind);
int32_t GetUnitRobotDataByte45(const vela::mt::Coordinator* unit);
int32_t GetUnitRobotNibble132(const vela::mt::Coordinator* unit);
int32_t GetUnitRobotClassBits(const vela::mt::Coordinator* unit);
int32_t GetUnitRobotField134Low3(const vela::mt::Coordinator* unit);
int32_t GetUnitRobotField134Bits(const vela::mt::Coordinator* unit);
int32_t GetUnitRobotFlag102Bit7(const vela::mt::Coordinator* unit);
int32_t GetUnitRobotFlag107Bit7(const vela::mt::Coordinator* unit);
int32_t IsRobotRuntimeFlag103Bit0(const vela::mt::Coordinator* unit);
int32_t IsRobotRuntimeFlag103Bit1(const vela::mt::Coordinator* unit);
// Part slot byte i (the part kind, 0 empty); 0 outside 0..3.
int32_t GetUnitRobotSlotByte(const vela::mt::Coordinator* unit, int32_t slot);
// Terrain rank i (0..3); 5 without runtime record or for another i.
int32_t GetUnitRobotTerrainRank(const vela::mt::Coordinator* unit, int32_t index);
// Definition reads: field 58 (0 when missing) and the order key (783 when missing).
int32_t GetUnitRobotDefinitionField58(const vela::mt::Coordinator* unit);
int32_t GetUnitRobotOrderKey(const vela::mt::Coordinator* unit);
// The highest weapon power over the 21 weapon slots, skipping empty, combination and map weapons; -1 when none
// counts or the unit has no weapon table.
int32_t GetUnitMaxWeaponPower(const vela::mt::Coordinator* unit);

// Pilot record reads (0 without unit, pilot object or runtime record).
int32_t GetUnitPilotLevel(const vela::mt::Coordinator* unit);
int32_t GetUnitPilotExp(const vela::mt::Coordinator* unit);
// 0 at level 99 or above, else 500 - experience mod 500.
int32_t GetUnitPilotExpToNextLevel(const vela::mt::Coordinator* unit);
int32_t GetUnitPilotSp(const vela::mt::Coordinator* unit);
int32_t GetUnitPilotMaxSp(const vela::mt::Coordinator* unit);
int32_t GetUnitPilotWill(const vela::mt::Coordinator* unit);
int32_t GetUnitPilotKillCount(const vela::mt::Coordinator* unit);
int32_t GetUnitPilotTotalScore(const vela::mt::Coordinator* unit);
int32_t GetUnitPilotByte102(const vela::mt::Coordinator* unit);
int32_t GetUnitPilotFlags103(const vela::mt::Coordinator* unit);
int32_t GetUnitPilotZeroValue(const vela::mt::Coordinator* unit);
int32_t GetUnitPilotSkill32(const vela::mt::Coordinator* unit);
int32_t GetUnitPilotSkill36(const vela::mt::Coordinator* unit);
// The pilot's adjusted stats 1..6: effect bonuses in play and the halving ailment applied.
int32_t GetUnitPilotStat1(const vela::mt::Coordinator* unit);
int32_t GetUnitPilotStat2(const vela::mt::Coordinator* unit);
int32_t GetUnitPilotStat3(const vela::mt::Coordinator* unit);
int32_t GetUnitPilotStat4(const vela::mt::Coordinator* unit);
int32_t GetUnitPilotStat5(const vela::mt::Coordinator* unit);
int32_t GetUnitPilotStat6(const vela::mt::Coordinator* unit);
// The six adjusted stats of the pilot (any pilot, as the unit would carry it); all 0 without unit or pilot.
void GetUnitPilotStats(const vela::mt::Coordinator* unit, PilotObject* pilot, int32_t (&out)[6]);
// Stat n of the cached record when one is given, else the pilot's adjusted stat n; 0 without pilot.
int32_t GetPilotStat1OrCached(const vela::mt::Coordinator* unit, PilotObject* pilot, const struct PilotStats* cached);
int32_t GetPilotStat2OrCached(const vela::mt::Coordinator* unit, PilotObject* pilot, const struct PilotStats* cached);
int32_t GetPilotStat3OrCached(const vela::mt::Coordinator* unit, PilotObject* pilot, const struct PilotStats* cached);
int32_t GetPilotStat4OrCached(const vela::mt::Coordinator* unit, PilotObject* pilot, const struct PilotStats* cached);
int32_t GetPilotStat5OrCached(const vela::mt::Coordinator* unit, PilotObject* pilot, const struct PilotStats* cached);
int32_t GetPilotStat6OrCached(const vela::mt::Coordinator* unit, PilotObject* pilot, const struct PilotStats* cached);
// Terrain rank i (0..3); 5 without pilot object or runtime record, or for another i.
int32_t GetUnitPilotTerrainRank(const vela::mt::Coordinator* unit, int32_t index);
// The name record's order key; 924 when anything is missing.
int32_t GetUnitPilotOrderKey(const vela::mt::Coordinator* unit);
// The variant byte mod 3.
int32_t GetUnitPilotVariant(const vela::mt::Coordinator* unit);
// 1 when the pilot definition's byte 45 is 0; 0 when it is not or there is no definition.
int32_t IsUnitPilotDefinitionByte45Clear(const vela::mt::Coordinator* unit);
bool IsUnitPilotKind4(const vela::mt::Coordinator* unit);
// True unless the unit has a pilot definition with the fixed-pilot flag.
bool IsUnitNotFixedPilot(const vela::mt::Coordinator* unit);

// Squad values. Slot keys answer -1 for a null squad or an absent or empty slot, 0 when the slot's unit lacks the
// runtime record concerned.
int32_t GetTagSlotPilotLevel(const rask::mt::TagDun* tag, int32_t slot);
int32_t GetTagSlotPilotSp(const rask::mt::TagDun* tag, int32_t slot);
int32_t GetTagSlotPilotWill(const rask::mt::TagDun* tag, int32_t slot);
int32_t GetTagSlotPilotKills(const rask::mt::TagDun* tag, int32_t slot);
int32_t GetTagSlotPilotExpToNext(const rask::mt::TagDun* tag, int32_t slot);
int32_t GetTagSlotZeroKey(const rask::mt::TagDun* tag, int32_t slot);
// Robot status bits of the slot's unit; 0 also for a null squad or absent slot.
int32_t GetTagSlotRobotFlag103Bit0(const rask::mt::TagDun* tag, int32_t slot);
int32_t GetTagSlotRobotFlag103Bit1(const rask::mt::TagDun* tag, int32_t slot);
// Order keys of the slot's unit; 783 / 924 when anything is missing.
int32_t GetTagSlotRobotOrderKey(const rask::mt::TagDun* tag, int32_t slot);
int32_t GetTagSlotPilotOrderKey(const rask::mt::TagDun* tag, int32_t slot);
// HP, EN and maximum HP of the slot-0 unit (the slot argument is ignored); 0 when missing.
int32_t GetTagFirstUnitHp(const rask::mt::TagDun* tag, int32_t ignored);
int32_t GetTagFirstUnitEn(const rask::mt::TagDun* tag, int32_t ignored);
int32_t GetTagFirstUnitMaxHp(const rask::mt::TagDun* tag, int32_t ignored);
// The sum of the two slot units' highest weapon powers; -1 when either unit is missing or either value negative.
int32_t GetTagPairWeaponPowerSum(const rask::mt::TagDun* tag, int32_t ignored);
// -1 for every squad (no weapon of the slot-1 unit passes the flag test), 0 for null.
int32_t GetTagSecondUnitFlaggedWeaponPower(const rask::mt::TagDun* tag, int32_t ignored);
// The same search for the weapon itself: null for every squad.
const WeaponRecord* GetTagSecondUnitMapWeapon(const rask::mt::TagDun* tag);

// The squad's move range as the rules give it (GetMoveRange: movement with the spirit and EX-action bonuses, at most
// 20); 0 without squad or unit.
int32_t GetTagMoveRange(const rask::mt::TagDun* tag);
// The squad's EX action n is on (the squad rules' IsTagExActionActive); false for null.
bool TestTagRuntimeFlagForward(const rask::mt::TagDun* tag, int32_t n);
// The squad's tension, at most 10.
int32_t GetTagBattleCounterCapped(const rask::mt::TagDun* tag);
// The squad's number + 1; 0 for null.
int32_t GetTagNumberPlusOne(const rask::mt::TagDun* tag);
// The side group 0..3 of the squad's side; 0 for null.
int32_t GetTagSideGroup(const rask::mt::TagDun* tag);
// The class of the squad's kind: kind 2 gives 1, 3 gives 0, 4 gives 3, 5 gives 4, any other 2 (also for null).
int32_t GetTagKindClass(const rask::mt::TagDun* tag);
// Whether slot 0 holds a unit.
bool HasTagFirstUnit(const rask::mt::TagDun* tag);

// The unit's pilot runtime record, owning squad and that squad's map state; null when missing.
PilotData* GetUnitPilotRuntime(const vela::mt::Coordinator* unit);
rask::mt::TagDun* GetUnitTag(const vela::mt::Coordinator* unit);
struct TagMapState* GetUnitTagMapState(const vela::mt::Coordinator* unit);
// The squad's display name; "BTKW_DISPNAME_NOROBOT" for null.
const char* GetTagDisplayName(const rask::mt::TagDun* tag);
// The robot id (twin of GetUnitRobotId); the pilot object's pilot id, 0 without object or definition.
int32_t GetUnitRobotIdOrNone(const vela::mt::Coordinator* unit);
int32_t GetPilotObjectPilotId(const PilotObject* pilot);
// Level and Will of a pilot object; 0 without runtime record.
int32_t GetPilotObjectLevel(const PilotObject* pilot);
int32_t GetPilotObjectWill(const PilotObject* pilot);
// 1 when the pilot definition's byte 45 is 0; 0 when it is not or there is no definition.
int32_t IsPilotDefinitionByte45Clear(const PilotObject* pilot);
// The robot definition's carrier key; -1 for a null object (0 without definition).
int32_t GetRobotCarrierKey(const RobotObject* robot);
// The four terrain rank bytes; an all-zero array when the runtime record is missing.
const uint8_t* GetUnitRobotTerrainBytes(const vela::mt::Coordinator* unit);
const uint8_t* GetUnitPilotTerrainBytes(const vela::mt::Coordinator* unit);
// Variant byte := value mod 3; the high nibble of nibble byte `position` (0..5) := the low 4 bits of value. Nothing
// without pilot runtime record or for another position.
void SetUnitPilotVariant(vela::mt::Coordinator* unit, int32_t value);
void SetUnitPilotNibble(vela::mt::Coordinator* unit, int32_t position, int32_t value);
