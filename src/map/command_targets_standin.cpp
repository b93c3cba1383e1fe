// Stand-in: no map phase. The records exist; the end-wait and transform windows keep their words in the task's class
// words.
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

int32_t GetAnimEndWaitCommand(const KZT_UITask* window) {
    return window != nullptr ? static_cast<int32_t>(window->classWords[0]) : 0;
}

void MarkTransformFromFreeCursor(KZT_UITask* window) {
    if (window != nullptr) window->classWords[1] = 1;
}
