// Stand-in: no map phase. The records exist, a layer change ends at once and the movement type and terrain mode are
// what tests set. The end-wait and transform windows keep their words in the task's class words.
#include "map/command_targets.h"
#include "map/command_targets_standin.h"

standin::CommandTargetControl& standin::CommandTargets() {
    static CommandTargetControl control;
    return control;
}

void standin::ResetCommandTargets() { CommandTargets() = CommandTargetControl{}; }

SelectMapTagRecord* PersuasionTargetRecord() {
    static SelectMapTagRecord record{0, nullptr};
    return &record;
}
SelectMapTagRecord* RepairTargetRecord() {
    static SelectMapTagRecord record{1, "KZFK_MapG_Shuuri"};
    return &record;
}
SelectMapTagRecord* SupplyTargetRecord() {
    static SelectMapTagRecord record{2, "KZFK_MapG_hokyuu"};
    return &record;
}
SelectMapTagRecord* CollectionTargetRecord() {
    static SelectMapTagRecord record{3, "KZFK_MapG_Kaishuu"};
    return &record;
}

int MoveLayerChangeStep(uint64_t*, KZT_UITask*) { return 1; }

void SetTagMoveLayerCode(rask::mt::TagDun* tag, int32_t code) {
    standin::CommandTargets().lastMoveLayerTag = tag;
    standin::CommandTargets().lastMoveLayerCode = code;
}

int32_t GetTagMovementType(const rask::mt::TagDun* tag) {
    return tag != nullptr ? standin::CommandTargets().movementType : -1;
}

void SetUnitMoveLayer(vela::mt::Coordinator* unit, int32_t layer) {
    standin::CommandTargets().lastLayerUnit = unit;
    standin::CommandTargets().lastUnitLayer = layer;
}

int32_t GetTagCellTerrainMode(const rask::mt::TagDun*, bool water) {
    standin::CommandTargets().lastTerrainWater = water;
    return standin::CommandTargets().terrainMode;
}

void SpiritWindowParams::SetContextFlags(SpiritWindowParams* params, int callerFlag) {
    if (params != nullptr) params->contextFlags = static_cast<uint8_t>(callerFlag);
}

int32_t GetAnimEndWaitCommand(const KZT_UITask* window) {
    return window != nullptr ? static_cast<int32_t>(window->classWords[0]) : 0;
}

void MarkTransformFromFreeCursor(KZT_UITask* window) {
    if (window != nullptr) window->classWords[1] = 1;
}
