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
class KZT_UI_TaskMng;

// The open parameter of the select-map-tag window (task kind 13) for one command: the command's target definition
// first (ui/providers/select_map_target.h).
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

// The open parameters of the spirit command window (task kind 23): the caster's link (squad and unit index), the
// crew pilot and the spirit code the cursor starts on (null, -1 for none), the layout mode (0 one pilot at a time,
// 1 the crew grid, 2 an others caster), the receiving unit's link of mode 2 and the context flags.
struct SpiritWindowParams {
    KZT_TagCoordSet link;
    PilotObject* pilot = nullptr;  // preselected crew pilot
    int32_t target = -1;           // preselected spirit code
    int32_t option = 0;            // layout mode
    const KZT_TagCoordSet* targetLink = nullptr;
    uint8_t contextFlags = 0;
    // Fills the context flags: bit 0 the caller flag, bit 4 the squad has not acted; outside mode 2 also bit 1 a
    // battle preparation window (kind 14) is open, bit 3 the player's squad defends in it, bit 2 a unit move task
    // (kind 4) is open. The tasks are looked for in the manager given, or in every manager. Nothing without
    // parameters.
    static void SetContextFlags(SpiritWindowParams* params, int callerFlag, KZT_UI_TaskMng* manager = nullptr);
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
