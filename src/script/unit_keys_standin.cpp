// Stand-in: the selector conditions are not built. A key selects by pilot (kind 0), robot (kind 2), side (kind 5) or
// everything (kind 17); every other kind selects nothing. Pilot and robot ids come from the key's ids, else from its
// string, else from its number.
#include "script/unit_keys.h"

#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/script_rules/name_lookups.h"
#include "script/commands/script_args.h"

namespace {

constexpr int32_t kKeyPilot = 0;
constexpr int32_t kKeyRobot = 2;
constexpr int32_t kKeySide = 5;
constexpr int32_t kKeyAll = 17;

// An id of -1 counts as unset, so 0 is taken as a real id. With pilotId -1, no name and number 12
// the result is 12; a name, when present, wins over the number.
int32_t KeyPilotId(const ScriptKey& key) {
    if (key.pilotId != -1) return key.pilotId;
    return key.name != nullptr ? PilotIdFromName(key.name) : key.number;
}

int32_t KeyRobotId(const ScriptKey& key) {
    if (key.robotId != -1) return key.robotId;
    return key.name != nullptr ? RobotIdFromName(key.name) : key.number;
}

}  // namespace

// A null unit is refused before the kind is looked at, so even kind 17 never selects one. Side
// belongs to the tag: a unit for which no tag is found matches no side.
bool KeySelectsUnit(const ScriptKey& key, const vela::mt::Coordinator* unit) {
    if (unit == nullptr) return false;
    switch (key.kind) {
        case kKeyPilot: return vela::mt::Coordinator::GetPilotId(unit) == KeyPilotId(key);
        case kKeyRobot: return vela::mt::Coordinator::GetRobotId(unit) == KeyRobotId(key);
        case kKeySide: {
            const rask::mt::TagDun* tag = rask::mt::FindFirstTagOfUnit(unit);
            return tag != nullptr && tag->State().side == key.number;
        }
        case kKeyAll: return true;
        default: return false;
    }
}

// Side and kind 17 are answered from the tag itself, so a tag with no unit can still be kept;
// pilot and robot keys need the unit.
bool KeyKeepsTag(const ScriptKey& key, const rask::mt::TagDun* tag) {
    if (tag == nullptr) return false;
    if (key.kind == kKeySide) return tag->State().side == key.number;
    if (key.kind == kKeyAll) return true;
    return KeySelectsUnit(key, tag->Unit());
}

vela::mt::Coordinator* FindUnitByKey(const TagListMng& tags, const ScriptKey& key) {
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(tags)) {
        vela::mt::Coordinator* unit = tag->Unit();
        // Tags without a unit are passed over here, since KeySelectsUnit refuses null;
        // FindTagByKey may return such a tag.
        if (KeySelectsUnit(key, unit)) return unit;
    }
    return nullptr;
}

rask::mt::TagDun* FindTagByKey(const TagListMng& tags, const ScriptKey& key) {
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(tags)) {
        if (KeyKeepsTag(key, tag)) return tag;
    }
    return nullptr;
}

vela::mt::Coordinator* FindUnitByKeyInList(const CoordinatorListMng& units, const ScriptKey& key) {
    vela::mt::Coordinator* found = nullptr;
    units.ForEachInPlace([&](vela::mt::Coordinator* unit) {
        if (!KeySelectsUnit(key, unit)) return false;
        found = unit;
        // True ends the walk, which keeps the first match in list order.
        return true;
    });
    return found;
}
