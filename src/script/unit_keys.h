// Unit and tag keys resolved against lists: the first unit or squad a script key names. Commands pass the squads in
// play or all squads (data/squads/tag_registry.h) and the main or second unit list (rules/roster/unit_lists.h).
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

// Whether the key's unit test selects the unit; false for null.
bool KeySelectsUnit(const ScriptKey& key, const vela::mt::Coordinator* unit);
// Whether the key's tag filter keeps the squad; false for null.
bool KeyKeepsTag(const ScriptKey& key, const rask::mt::TagDun* tag);
// The first slot-0 unit of the list's squads that the key selects; null when none.
vela::mt::Coordinator* FindUnitByKey(const TagListMng& tags, const ScriptKey& key);
// The first squad of the list that the key keeps; null when none.
rask::mt::TagDun* FindTagByKey(const TagListMng& tags, const ScriptKey& key);
// The first unit of the unit list that the key selects; null when none.
vela::mt::Coordinator* FindUnitByKeyInList(const CoordinatorListMng& units, const ScriptKey& key);
