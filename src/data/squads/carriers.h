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
// Each aboard squad of the units on the map takes its carrier's position.
void SyncAboardTagPositions();
// Each aboard squad in play (but `skipped`) resolves its carrier key to the carrier's squad and stands on its cell.
void ResolveCarrierLinks(TagDun* skipped);

void SetTagMode(TagDun* tag, int32_t mode);
void SetUnitGroupMode(vela::mt::Coordinator* unit, int32_t mode);
void SetAllTagsModeBits(int32_t mode);
bool IsTagMode2(const TagDun* tag);
bool IsUnitGroupMode2(const vela::mt::Coordinator* unit);

// x = cell x * 0.5, z = cell y * 0.5, height = terrain + the layer's height offset; nothing for null.
void GetTagWorldPosition(const TagDun* tag, float& x, float& height, float& z);
// The first in-play squad on the map at the cell.
TagDun* FindTagAtPosition(int32_t x, int32_t y);
// 0 when the unit is the squad's (or its own squad's) slot-0 unit, else -1.
int32_t GetTagCrewSlot(TagDun* tag, vela::mt::Coordinator* unit);

}  // namespace rask::mt
