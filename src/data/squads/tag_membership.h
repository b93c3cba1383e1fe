// Changes of which unit a squad holds and where it stands: boarding and leaving carriers, removal from play with
// one of two removal marks (the map's own flow, an event), resets of the roster squads, the repair pass that puts
// units back into the roster, and the teardown of every squad at the end of a map.
#pragma once
#include <cstdint>

#include "data/records/tag_map_state.h"

class TagListMng;
namespace vela::mt {
class Coordinator;
}

namespace rask::mt {

class TagDun;

// The action id of a layer change; -1 for the same layer or a layer outside 0..3.
int32_t GetLayerTransition(int32_t from, int32_t to);
// GetLayerTransition from the squad's layer; -1 for no squad.
int32_t GetTagActionResult(const TagDun* tag, int32_t layer);

void SetTagByte57(TagDun* tag, uint8_t value);
// Stores the switch byte unless the value is 0xFF; the map state (null for no squad).
TagMapState* SetTagByte11(TagDun* tag, uint8_t value);
bool IsTagSideZero(const TagDun* tag);
// Flag word 0, the int32 after the switch byte -1, position (0, 0), on-map byte and the next 0, sub-slot byte 0,
// byte 77 0, and for an active player squad bytes 105, 108 and 109 0.
void ResetTagMapState(TagDun* tag);

// False unless the squad is in play; the position of its carrier's squad when aboard, else its own.
bool GetTagMapPosition(TagDun* tag, int16_t& x, int16_t& y);
// Writes the position, then gives the squad the layer it takes at the new cell when that differs.
void SetTagMapPosition(TagDun* tag, int16_t x, int16_t y);
// The squad of the carrier the squad is aboard: null for no squad, a carrier's squad, or a squad not aboard.
TagDun* GetTagCarrierTag(TagDun* tag);
// A carrier: on the player's side (its squad's side 0, or no squad) with robot flag bits 35 and 36.
bool IsTagCarrier(const TagDun* tag);
bool CanBoardCarrierTag(TagDun* tag, TagDun* carrierTag);
// Link := the carrier's key, off the map, lists marked dirty. False (nothing changed) when the squad's unit is a
// carrier, the squad is aboard already, or the carrier squad has no unit.
bool BoardCarrier(TagDun* tag, TagDun* carrierTag);
// Link -1, on the map at the carrier's position, launch bit set; false (link kept) when the carrier is not found.
bool DisembarkTag(TagDun* tag);
void MoveTagToCarrierPosition(TagDun* tag);
// Appends the squads in play aboard that carrier squad (any carrier for null); how many.
int32_t CollectTagsAboard(TagDun* carrierTag, TagListMng& target);
// Squads in play aboard a carrier take its position; with flag 1 the squad whose command menu the free cursor has
// open is left where it is.
void FollowCarrierPositions(int32_t flag);
// A carrier's cargo leaves it onto free cells near it (moved there by the map), a squad aboard leaves its carrier;
// then DetachTag(tag, mode) and its result.
bool MoveCarrierCargo(TagDun* tag, int32_t mode);

// The layer the squad would take at cell (x, y), -1 or x / y -1 standing for its position (its carrier's when
// aboard): with a layer other than 255 from the cell's move flags, else from the cell's terrain mode; 1 on space
// terrain; -1 for no squad or a terrain mode outside 0..4.
int32_t CheckUnitCellAction(TagDun* tag, int32_t layer, int32_t x, int32_t y);
// When the squad's own cell asks for another layer and that change has an action id, the id becomes the pending
// action and the answer is true.
bool TestTagCellAction(TagDun* tag);
// -1 for no squad; on a cell of kind 2, 1 unless every unit of the squad may stand in the air there (then 0);
// otherwise the layer.
int32_t GetTagMoveState(TagDun* tag);
void SetTagLayer(TagDun* tag, int32_t layer);
// The squad (the unit's own when null) under the surface (layer 3) comes up to layer 1.
void ForwardTagState3Action(TagDun* tag, vela::mt::Coordinator* unit);
// Clears the mark bit 0x400 of the flag word.
void ClearTagState9(TagDun* tag);

// Every unit of the main list that shares the unit's group record lets it go; false without record.
bool ReleaseSharedGroupRecord(vela::mt::Coordinator* unit);
// The removal marks: player side mode 0 flow removal (crew refreshed), mode 1 event removal, mode 2 the record
// released from every sharer; other sides: the unit leaves the enemy list and the game with its records zeroed.
bool SetUnitGroupStateBits(vela::mt::Coordinator* unit, bool playerSide, int32_t mode);
// The unit leaves its squad with the flow (A) or the event (B) removal mark, the squad is reset when empty.
bool DetachUnitFromTagA(TagDun* tag, vela::mt::Coordinator* unit);
bool DetachUnitFromTagB(TagDun* tag, vela::mt::Coordinator* unit);
// Mode 1: the unit leaves its slot with the event mark and the squad is reset when empty. Other modes: the unit
// stays, its group record is released, the squad is reset, its crew refreshed and it leaves play.
bool DetachTag(TagDun* tag, int32_t mode);
// Sub-slot byte 0 when the squad still holds a unit; otherwise its map state reset and it leaves play (a roster
// squad) or every list and the manager (any other). False for no squad.
bool ResetTagIfEmpty(TagDun* tag);
void PurgeEmptyTags();
void ClearTagsByte103();
void ClearAllTagsByte60();
// Squads in play whose unit carries a removal mark give it up (event mark first).
void RefreshTagsGroupFlags();

void ResetRosterTags();
// Flags: 0x40 only squads without a unit, 1 display name reset, 4 switch byte 1, 8 switch byte 0 (8 wins).
void ResetTagsOfKind(int32_t kind, uint32_t flags);
// The first roster squad out of play with a free slot, from number 45 up to 89, then 44 down to 0.
TagDun* PlaceUnitInFreePlayerTag(vela::mt::Coordinator* unit);
// Flags: 1 drop units without parts, 2 drop units in neither the main nor the enemy list, 4 replace units not in
// their current form by their linked form, 8 put the main list's unplaced units into roster squads, 16 compact the
// carrier squads, 32 reset the carrier squads' names.
void RebuildTagsAndUnits(uint32_t flags);
// The units of squads of that kind that hold no group record and sit in a squad whose switch byte is not 1 (two
// pilots excepted) are switched to their current forms; then RebuildTagsAndUnits(4).
void ExcludeTwoPilotsAndRebuild(int32_t kind);
// Every squad in play gives up its unit and leaves play; enemies and stage squads are released.
void DissolveMapTags();

}  // namespace rask::mt

namespace vela::mt {
// The unit on the map whose robot definition carries the 16-bit key; null when none.
Coordinator* FindUnitOnMapByRobotKey(int16_t key);
}  // namespace vela::mt
