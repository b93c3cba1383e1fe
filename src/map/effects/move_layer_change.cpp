// The move-layer items' services: a layer change is the squad's map effect step, looked up in the layer-change
// table by its layer and the layer asked for; the window waits until the step is back at 0.
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "map/command_targets.h"
#include "data/providers/unit_map_effects.h"
#include "ui/ui_task.h"

int MoveLayerChangeStep(uint64_t*, KZT_UITask* task) {
    if (task == nullptr) return 1;
    return GetMapEffectStep(task->link.tag) == 0 ? 1 : 0;
}

void SetTagMoveLayerCode(rask::mt::TagDun* tag, int32_t code) {
    if (code >= 0) SetMapEffectStep(tag, code);
}

int32_t GetTagMovementType(const rask::mt::TagDun* tag) { return tag != nullptr ? tag->State().layer : -1; }

void SetUnitMoveLayer(vela::mt::Coordinator* unit, int32_t code) {
    if (unit != nullptr && code >= 0) SetMapEffectStep(rask::mt::GetUnitOwningTag(unit), code);
}
