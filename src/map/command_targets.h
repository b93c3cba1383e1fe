// What the map phase provides to the command menus: the target-selection records of the unit commands, the phase
// end, the move-layer change and the unit grid.
#pragma once
#include "data/records/unit_objects.h"
#include "ui/exec_tasks.h"

#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

// The open parameter of the select-map-tag window (task kind 13) for one command.
struct SelectMapTagRecord {
    int32_t command = 0;
    const char* layoutKey = nullptr;  // the range layout shown on the map; null for persuasion
};
SelectMapTagRecord* PersuasionTargetRecord();
SelectMapTagRecord* RepairTargetRecord();      // "KZFK_MapG_Shuuri"
SelectMapTagRecord* SupplyTargetRecord();      // "KZFK_MapG_hokyuu"
SelectMapTagRecord* CollectionTargetRecord();  // "KZFK_MapG_Kaishuu"

// Ends the player phase (after the phase-end confirmation).
void EndPlayerPhase();
// The step function of the move-layer function task: runs the target's layer-change animation and reports its end.
int MoveLayerChangeStep(uint64_t* userWord, KZT_UITask* task);
// Stores a move-layer code in the squad's map state.
void SetTagMoveLayerCode(rask::mt::TagDun* tag, int32_t code);
// The movement type (0..3) the squad's map state holds; -1 without a map state.
int32_t GetTagMovementType(const rask::mt::TagDun* tag);
// Records the movement layer code in the unit's map state.
void SetUnitMoveLayer(vela::mt::Coordinator* unit, int32_t layer);
// The terrain mode 0..4 of the cell under the squad, read for water when asked (a unit-rules service).
int32_t GetTagCellTerrainMode(const rask::mt::TagDun* tag, bool water);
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

// The open parameters of the animation end-wait (task kind 29): it plays the animation at the position and calls
// back when it ends; `command` is kept for the callback.
struct AnimEndWaitParams {
    int32_t animation = 0;
    float x = 0, y = 0, z = 0;
    int (*onEnd)(KZT_UITask* window) = nullptr;
    int32_t command = 0;
};
// The command an end-wait window keeps.
int32_t GetAnimEndWaitCommand(const KZT_UITask* window);

// The transform window (task kind 19) was opened from the free cursor's menu.
void MarkTransformFromFreeCursor(KZT_UITask* window);
