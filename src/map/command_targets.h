// What the map phase provides to the command menus: the target-selection records of the unit commands, the phase
// end, the move-layer change and the unit grid.
#pragma once
#include "data/lists/unit_list_mng.h"
#include "data/records/unit_objects.h"
#include "ui/exec_tasks.h"

#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

struct MapTargetDefinition;

// The open parameter of the select-map-tag window (task kind 13) for one command: the command's target definition
// first (map/select_map_target.h).
struct SelectMapTagRecord {
    const MapTargetDefinition* definition = nullptr;
    const char* layoutKey = nullptr;  // the range layout shown on the map; null for persuasion
};
SelectMapTagRecord* PersuasionTargetRecord();
SelectMapTagRecord* RepairTargetRecord();      // "KZFK_MapG_Shuuri"
SelectMapTagRecord* SupplyTargetRecord();      // "KZFK_MapG_hokyuu"
SelectMapTagRecord* CollectionTargetRecord();  // "KZFK_MapG_Kaishuu"

// Ends the player phase (after the phase-end confirmation).
void EndPlayerPhase();
// The step function of the move-layer function task: 1 once the task's squad (its link) has finished its layer
// change (its map effect step is back at 0), else 0.
int MoveLayerChangeStep(uint64_t* userWord, KZT_UITask* task);
// A move-layer code is the map effect step of the layer change (23..47): it becomes the squad's step.
void SetTagMoveLayerCode(rask::mt::TagDun* tag, int32_t code);
// The squad's layer (0..3), the row of the layer-change table; -1 without a squad.
int32_t GetTagMovementType(const rask::mt::TagDun* tag);
// The layer-change step becomes the step of the unit's squad.
void SetUnitMoveLayer(vela::mt::Coordinator* unit, int32_t code);
// Clears and rebuilds the unit-by-cell grid.
void RebuildUnitGrid();

// The open parameters of the spirit command window (task kind 23).
struct SpiritWindowParams {
    KZT_TagCoordSet link;
    PilotObject* pilot = nullptr;  // whose spirit commands; null: the linked unit's pilot
    int32_t target = -1;
    int32_t option = 0;
    uint8_t contextFlags = 0;
    // Fills the context flag byte for the caller flag (nothing without parameters).
    static void SetContextFlags(SpiritWindowParams* params, int callerFlag);
};

// The open parameters of the animation end-wait (task kind 29): the effect and its mode, where it plays (the map
// cursor's cell unless mode bit 0 gives the position or a unit list is given: mode bit 3 plays it on every unit at
// once, otherwise on one unit after another), the callback when it has ended and a command kept for the callback.
inline constexpr uint32_t kAnimWaitAtPosition = 0x1;
inline constexpr uint32_t kAnimWaitAllUnitsAtOnce = 0x8;
struct AnimEndWaitParams {
    int32_t animation = 0;
    int32_t effectMode = 0;
    uint32_t modeWord = 0;
    float x = 0, y = 0, z = 0;
    const CoordinatorListMng* units = nullptr;
    int (*onEnd)(KZT_UITask* window) = nullptr;
    int32_t command = 0;
};
// The command an end-wait window keeps; 0 for any other task.
int32_t GetAnimEndWaitCommand(const KZT_UITask* window);

// The transform window (task kind 19) was opened from the free cursor's menu.
void MarkTransformFromFreeCursor(KZT_UITask* window);
