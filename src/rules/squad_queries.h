// Squad queries of the unit rules: command locks, sides, movement layers and terrain, movement range and actions,
// and the recovery at the start of a phase. Members of the squad and unit classes in the rules' own terms
// (TagDun::IsMoveBlocked, Coordinator::HasRobotFlag35, ...) are free functions over the squad or unit here.
#pragma once
#include <cstdint>
#include <span>

#include "data/coordinator.h"
#include "data/records/master_rows.h"
#include "data/unit_rules.h"

namespace rask::mt {
class TagDun;
}

namespace rask::mt {

// Command locks: 1 when locked, else 0 (0 for null). Bit 12 of the state flag word locks every command, bits 13..18
// and 23 single ones; most commands are also locked while the slot-0 pilot is stunned (pilot ailment 8).
int32_t IsPersuadeBlocked(const TagDun* tag);
int32_t IsBoardingBlocked(const TagDun* tag);
int32_t IsCarrierBlocked(const TagDun* tag);
int32_t IsMoveBlocked(const TagDun* tag);
int32_t IsTakeOffBlocked(const TagDun* tag);
int32_t IsAttackBlocked(const TagDun* tag);
int32_t IsExActionBlocked(const TagDun* tag);
int32_t IsExOrderBlocked(const TagDun* tag);
int32_t IsRepairBlocked(const TagDun* tag);
int32_t IsSupplyBlocked(const TagDun* tag);
int32_t IsLayerChangeBlocked(const TagDun* tag);
int32_t IsPartsBlocked(const TagDun* tag);
int32_t IsTransformBlocked(const TagDun* tag);
int32_t IsCommand15Blocked(const TagDun* tag);
int32_t IsSpecialCommandBlocked(const TagDun* tag);
int32_t IsSeparateBlocked(const TagDun* tag);
int32_t IsCommand18Blocked(const TagDun* tag);
int32_t IsCollectBlocked(const TagDun* tag);
int32_t IsSpiritBlocked(const TagDun* tag);
int32_t IsSupportAttackBlocked(const TagDun* tag);
int32_t IsSupportDefenceBlocked(const TagDun* tag);
int32_t IsCounterBlocked(const TagDun* tag);
int32_t IsMoveOrCollectBlocked(const TagDun* tag);
// The slot forms test the given slot's unit for the ailment; an empty slot or one outside the squad answers 0 once
// the flag word has not locked it. IsSlotUnitDisabled also locks a unit whose group record has flag 0x4000.
int32_t IsSlotAttackBlocked(const TagDun* tag, int32_t slot);
int32_t IsSlotAttackBlockedB(const TagDun* tag, int32_t slot);
int32_t IsSlotUnitDisabled(const TagDun* tag, int32_t slot);

int32_t HasStateBit22(const TagDun* tag);
int32_t HasModeWordBit10(const TagDun* tag);
// Class 0 an active player squad; 1 sides 1..3 or an AI-controlled side-0 squad; 2 sides above 3; else false.
bool IsInSideClass(const TagDun* tag, int32_t sideClass);
bool IsSideBelow4(const TagDun* tag);
bool HasUnit(const TagDun* tag);
bool HasUnitB(const TagDun* tag);
// The slot-0 unit's pilot; null without.
PilotObject* GetPilot(const TagDun* tag);
bool HasRobotFlag35(const TagDun* tag);

// Movement value of the slot-0 unit (UnitMoveCapability); 0 without a unit. Declared with the unit values.
uint16_t GetCellMoveValue(const TagDun* tag);
// The movement value with its low byte replaced by the layers the squad may change to on its own cell.
uint16_t GetLayerChangeOptions(const TagDun* tag);
// Actions per phase, 1..3.
int32_t GetActionCount(const TagDun* tag);
// Raises the per-phase battle counter (at most 20); the new value.
int32_t CountBattle(TagDun* tag);
// 5 x the battle counter; 0 with a part that waives it.
int32_t GetRepeatedBattlePenalty(const TagDun* tag);

}  // namespace rask::mt

namespace vela::mt {
bool HasRobotFlag35(const Coordinator* unit);
}  // namespace vela::mt
bool HasRobotFlag35(const RobotObject* robot);

// Equal side bytes; a / 4 = b / 4; the same for two squads' sides.
bool AreTagsSameSide(const rask::mt::TagDun* a, const rask::mt::TagDun* b);
bool AreSidesInSameGroup(int32_t a, int32_t b);
bool AreTagsInSameSideGroup(const rask::mt::TagDun* a, const rask::mt::TagDun* b);
// IsRelatedUnit unless the squad is under (layer 3).
bool IsRelatedTargetSquad(const rask::mt::TagDun* from, const rask::mt::TagDun* tag);
// Byte 10 of the current scenario record.
bool IsSpaceStage();
// The 16-bit map icon key of the robot's master record; 0 when there is none.
uint16_t GetRobotMapIconKey(int32_t robotId);
// The subject {squad, unit} resolves, the unit has a pilot with both records, the squad is deployed (state bit 2,
// not bit 29) and the subject holds a flagged effect. The int form answers 1 or 0.
bool HasFlaggedEffectOnMap(vela::mt::Coordinator* unit, rask::mt::TagDun* tag);
int32_t HasFlaggedEffectOnMapInt(vela::mt::Coordinator* unit, rask::mt::TagDun* tag);
// EX-order candidates: order 0 the friendly squads not aboard, orders 1..3 all friendly squads; none for other
// orders. The count.
int32_t CollectExOrderCandidates(const rask::mt::TagDun* tag, std::span<rask::mt::TagDun*> out, int32_t order);
// The squads the squad may attack, aboard ones included; the count.
int32_t CollectRelatedSquadsOf(const rask::mt::TagDun* tag, std::span<rask::mt::TagDun*> out);
const PilotDefinition* GetPilotDefinitionById(int32_t pilotId);

// Movement capability (16 bits): low byte four 2-bit fields (air, ground, water, under: 0 none, 1 some, 2 all
// members), high byte the move-type index (81, 82, 83 the special forms). 0 without a unit.
uint16_t UnitMoveCapability(const vela::mt::Coordinator* unit);
// 1 on space terrain; else 0 air, 1 ground, 2 water by the flags of the own cell; -1 when none.
int32_t GetTagCellMoveClass(const rask::mt::TagDun* tag);
// Terrain class (0 water, 1 land, 2 space) of the squad's cell or of a cell; land off the map.
int32_t GetCellTerrainValue(int32_t x, int32_t y);
// The terrain-effect entry of the squad's cell.
struct TerrainEffect;
const TerrainEffect& GetTagCellTerrainEffects(const rask::mt::TagDun* tag);
// The unit's terrain adaptation factor in percent where the squad stands (40..110).
int32_t GetTerrainFactor(const rask::mt::TagDun* tag, const vela::mt::Coordinator* unit);
// Off space terrain, a squad not in the air takes layer 1 on land and 2 on water of the other squad's cell.
void SnapSurfaceLayer(rask::mt::TagDun* tag, const rask::mt::TagDun* other);
