// Carriers: a squad boards a carrier unit (a robot with the carrier flag) by taking the carrier's 16-bit key as its
// carrier link; while aboard it is off the map and stands on the carrier's cell. Also the squad and unit group
// modes with their propagation to the carrier, world positions and crew slots.
#pragma once
#include "data/squads/tag_dun.h"

namespace rask::mt {

// Link not -1 and not a carrier's own squad (kind 3).
bool IsTagAboard(const TagDun* tag);
bool IsUnitAboard(vela::mt::Coordinator* unit);
bool IsCarrierUnit(const vela::mt::Coordinator* unit);
// The carrier of an aboard squad (same side, in play, matching key); the squad's own unit when not aboard.
vela::mt::Coordinator* GetCarrierUnitOfTag(TagDun* tag);
TagDun* FindCarrierTagOfTag(TagDun* tag);
vela::mt::Coordinator* GetTagLeaderUnit(vela::mt::Coordinator* unit);
// Boards / leaves; false with nothing changed when the squad cannot.
bool LinkTagToCarrier(TagDun* tag, vela::mt::Coordinator* carrier);
bool LeaveCarrier(TagDun* tag);
// The units of the squads aboard the carrier (appended); their number.
int32_t CollectUnitsAboardCarrier(vela::mt::Coordinator* carrier, CoordinatorListMng& out);
int32_t CountTagsAboardCarrier(vela::mt::Coordinator* carrier);
bool IsTagOfCarrierCargo(TagDun* tag);
// A carrier some selectable player unit on the map (whose squad has actions left) has as its carrier.
bool IsCarrierUnitWithCargo(vela::mt::Coordinator* unit);
// Each aboard squad of the units on the map takes its carrier's position.
void SyncAboardTagPositions();
// Each aboard squad in play (but `skipped`) resolves its carrier key to the carrier's squad and stands on its cell.
void ResolveCarrierLinks(TagDun* skipped);

void SetTagMode(TagDun* tag, int32_t mode);
void SetUnitGroupMode(vela::mt::Coordinator* unit, int32_t mode);
void SetAllTagsModeBits(int32_t mode);
bool IsTagMode2(const TagDun* tag);
bool IsUnitGroupMode2(const vela::mt::Coordinator* unit);
// The units of the list in group mode 2; 0 for no list.
int32_t CountUnitsGroupMode2(const CoordinatorListMng* list);

// x = cell x * 0.5, z = cell y * 0.5, height = terrain + the squad's height offset in world units (its layer height
// x -0.01); nothing for null. The map state's form serves what is attached to a squad's map state (effects).
void GetTagWorldPosition(const TagDun* tag, float& x, float& height, float& z);
void GetMapStateWorldPosition(const TagMapState& state, float& x, float& height, float& z);
// The squad a unit stands in on the map: its owning squad, or that squad's carrier while it is aboard; null without.
TagDun* GetUnitStandingTag(vela::mt::Coordinator* unit);
// The world position of the unit's standing squad; nothing for a unit without a squad.
void GetUnitWorldPosition(vela::mt::Coordinator* unit, float& x, float& height, float& z);
// The map cursor's cell: x = cell x * 0.5, z = cell y * 0.5, height = the cell's terrain height.
void GetCursorCellWorldPosition(float& x, float& height, float& z);
// The first in-play squad on the map at the cell.
TagDun* FindTagAtPosition(int32_t x, int32_t y);
// 0 when the unit (a crew's sub unit: the unit acting for it on the map) is the squad's (or its own squad's) slot-0
// unit, else -1.
int32_t GetTagCrewSlot(TagDun* tag, vela::mt::Coordinator* unit);
// The same through the unit acting for a sub unit in `list`, then through the partners of the unit's first
// shape-change option: 0 when one of them is the squad's slot-0 unit.
int32_t FindTagCrewSlotWithRelation(TagDun* tag, vela::mt::Coordinator* unit, CoordinatorListMng* list);
// Through the partners of the first option, then those of the last partner found; no relation step.
int32_t FindTagCrewSlotByShapeChange(TagDun* tag, vela::mt::Coordinator* unit);
// The unit acting for the unit on the map (a sub unit's main), else the unit itself; null for null.
vela::mt::Coordinator* GetMainUnit(vela::mt::Coordinator* unit);
// The unit itself when it carries the pilot part, else the first related unit (from the container's first list)
// that does; null when none.
vela::mt::Coordinator* FindLinkedUnitWithPilotObject(vela::mt::Coordinator* unit, const PilotObject* pilot);

}  // namespace rask::mt
