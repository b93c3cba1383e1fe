// The unit and tag selectors of event scripts: what a script key (a selector kind 0 to 22 and a number or a pilot or
// robot key string) selects. Each kind has a unit test, which decides for one unit, and a tag filter, which keeps
// tags of a list; every command that takes a key resolves it through these, so a kind means the same everywhere.
//
// Kinds (number = the key's number; pilot and robot = the key's ids, else the ids its string names, else its number):
//   0 the unit has the pilot (UnitHasPilot)           12 the unit's tag stands in the rectangle of work entry number
//   1 the unit has a pilot of the pilot's group       13 the unit's cell lies within the distance of work entry number
//   2 the unit has the robot (UnitHasRobot)           14 the unit's tag is aboard a carrier (number 1) or not (0)
//   3 the unit has a robot of the robot's link key    15 the unit's tag has carrier link = number
//   4 the unit's pilot definition has flag bit 17     16 the unit's tag has combined slot index = number
//   5 the unit's tag has side = number                17 every unit, every tag
//   6 the unit's tag has its side bit in number       18 the unit's tag takes part in the current battle
//   7 the unit's tag has side 0                       19 the unit was shot down in the current battle
//   8 the side bit is in the stage side mask, not 8   20 the unit's group record has state bits 0 and 9
//   9 the slot-0 unit of enemy tag (kind 5) number     21 the unit's current HP is at most number
//  10 the unit's side class has flag bits 36 and 0    22 the unit's HP share is at least number percent
//  11 the slot-0 unit of the tag on the cell of work entry number
// Kinds 5 to 9 and 11 to 16 need the unit's tag in play; 5 to 8, 13 and 18 read the tag holding the unit in any slot,
// 11, 12 and 14 to 16 the tag holding it in slot 0. The tag filters of 5 to 9 and 15 to 17 test the tag itself;
// those of every other kind test its slot-0 unit, so a tag with an empty slot 0 is never kept. Kind 9 keeps at most
// one tag. A kind outside 0 to 22 selects nothing.
//
// Work entries (the local work values 0 to 63): kind 11 reads a cell (y in the low 16 bits, x in the high 16);
// kind 12 a rectangle (bytes from the lowest up: y2, x2, y1, x1, signed; corners in either order, bounds inclusive);
// kind 13 a circle (bytes from the lowest up: unused, distance, y, x). An index outside 0 to 63 selects nothing.
#pragma once
#include <cstdint>

class TagListMng;
class CoordinatorListMng;
struct ScriptKey;
namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}

inline constexpr int32_t kSelectFirstOnly = 1;  // flag bit 0 of the Select functions: stop at the first match

// The key's unit test for one unit; false for null.
bool KeySelectsUnit(const ScriptKey& key, const vela::mt::Coordinator* unit);
// The key's tag filter for one tag; false for null. (Kind 9's one-tag limit is the Select functions'.)
bool KeyKeepsTag(const ScriptKey& key, rask::mt::TagDun* tag);

// Runs the unit test on every unit of the list in order, appends each selected unit to `out` (when given); the count.
int32_t SelectUnitsByKey(const CoordinatorListMng& units, const ScriptKey& key, CoordinatorListMng* out,
                         uint32_t flags);
// SelectUnitsByKey over the slot-0 units of the list's tags, in list order (tags with an empty slot 0 skipped).
int32_t SelectTagUnitsByKey(const TagListMng& tags, const ScriptKey& key, CoordinatorListMng* out, uint32_t flags);
// Runs the tag filter over the list in order, appends each kept tag to `out` (when given); the count.
int32_t SelectTagsByKey(const TagListMng& tags, const ScriptKey& key, TagListMng* out, uint32_t flags);
// The first unit SelectTagUnitsByKey would select; null when none.
vela::mt::Coordinator* FindUnitByKey(const TagListMng& tags, const ScriptKey& key);
// The first tag SelectTagsByKey would keep; null when none.
rask::mt::TagDun* FindTagByKey(const TagListMng& tags, const ScriptKey& key);
// The first unit of the unit list that the key selects; null when none.
vela::mt::Coordinator* FindUnitByKeyInList(const CoordinatorListMng& units, const ScriptKey& key);

// The shared conditions (the stage tables' commands use them too).
// 0 a < b, 1 a <= b, 2 a == b, 3 a >= b, 4 a > b; any other kind false.
bool CompareByOperator(int32_t kind, int64_t a, int64_t b);
// The unit's HP share against a percentage without division: current HP x 100 against percent x maximum HP under
// the operator kind. Without a unit (or its robot record) current HP counts as 0 and maximum HP as 100; a negative
// current HP gives false.
bool IsUnitHpPercent(const vela::mt::Coordinator* unit, int32_t kind, int32_t percent);
// The unit's pilot is the pilot, or its crew (the relation chain of the unit its relation entry leads to) holds it.
bool UnitHasPilot(vela::mt::Coordinator* unit, int32_t pilotId);
// The same walk, comparing each pilot's group (pilot_groups.h) with the group; -1 (no group) matches nothing.
bool UnitHasPilotGroup(vela::mt::Coordinator* unit, int32_t group);
// The unit or one of its linked units has the robot, unless the robot is only another form of the unit's own robot
// (both in one form set of the shape-change catalogue).
bool UnitHasRobot(vela::mt::Coordinator* unit, int32_t robotId);
// The unit or one of its linked units has a robot whose definition carries the 16-bit link key.
bool UnitHasRobotLinkKey(vela::mt::Coordinator* unit, int32_t linkKey);
// Slot 0 empty, or its unit's group record has state bit 0 or 25; false when the unit has no group record.
bool IsTagUnitAbsent(const rask::mt::TagDun* tag);
