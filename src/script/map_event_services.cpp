// The event layer's unit lookup for the map sequence.
#include "script/map_event_services.h"

#include "data/squads/tag_registry.h"
#include "script/commands/script_args.h"
#include "script/script_camera.h"
#include "script/selectors/unit_selectors.h"

void FindScriptUnitCell(int32_t kind, uint32_t key, int32_t& x, int32_t& y, int32_t& found, int32_t& flag) {
    x = 0;
    y = 0;
    found = 0;
    flag = 0;
    // The key is a script key: the selector kind and its number (for kind 2 a robot id), resolved as the scripts
    // resolve it, so the unit a script last pointed at with the same key is the one found.
    ScriptKey unitKey;
    unitKey.kind = kind;
    unitKey.number = static_cast<int32_t>(key);
    int16_t cellX = 0;
    int16_t cellY = 0;
    if (!GetScriptTagCell(FindTagByKey(rask::mt::InPlayTagList(), unitKey), cellX, cellY)) return;
    x = cellX;
    y = cellY;
    found = 1;
}
