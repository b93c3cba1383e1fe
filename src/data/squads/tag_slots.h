// Where a unit sits in a squad (its slot position and the squad's sub-slot byte), and the searches of squads by the
// ids of their units. Every squad has one unit slot, so a position is 0 or -1.
#pragma once
#include <cstdint>

#include "data/squads/tag_dun.h"

namespace rask::mt {

// 0 when the unit is in slot 0 of its owning squad (the links rebuilt first when missing or stale); -1 otherwise.
int32_t GetUnitTagSlotPosition(vela::mt::Coordinator* unit);
// False for no tag or at most one occupied slot; otherwise a sub-slot byte that points at no unit becomes 0.
bool TagHasSeveralUnits(TagDun* tag);
// The unit's slot into the sub-slot byte of the tag (the unit's owning tag for null); the map state, or null when
// no tag is found or the unit is not in it.
TagMapState* SelectTagSubSlot(TagDun* tag, vela::mt::Coordinator* unit);
// A sub-slot byte that points at an empty or missing slot moves to the first occupied slot (kept when none is).
void ValidateTagSubSlot(TagDun* tag);
// The tag's unit has a group record and neither removal mark (flow or event) is set.
bool IsTagUnitActive(const TagDun* tag);

// 0 when the tag's unit has the pilot id or a crew entry seats that pilot in the unit's robot; -1 otherwise.
int32_t FindTagSlotOfPilot(const TagDun* tag, int32_t pilotId);
// True for no tag, and when the tag's unit has no pilot or is a crew's sub unit; false otherwise (an empty slot too).
bool IsTagEmptyOrSub(const TagDun* tag);
// 1 when a tag of the list holds a unit matching both ids (-1 matches any unit); else 0.
int32_t TagListHasUnitIds(const TagListMng& list, int32_t pilotId, int32_t robotId);
int32_t TagListHasFirstUnitIds(const TagListMng& list, int32_t pilotId, int32_t robotId);

}  // namespace rask::mt
