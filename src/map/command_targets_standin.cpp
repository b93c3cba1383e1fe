// Stand-in: no map phase. The records exist; the transform window keeps its word in the task's class words.
#include "map/command_targets.h"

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

void SpiritWindowParams::SetContextFlags(SpiritWindowParams* params, int callerFlag) {
    if (params != nullptr) params->contextFlags = static_cast<uint8_t>(callerFlag);
}

void MarkTransformFromFreeCursor(KZT_UITask* window) {
    if (window != nullptr) window->classWords[1] = 1;
}
