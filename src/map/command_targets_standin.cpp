// Stand-in: the target commands are not built. The records exist with the commands' target types and their
// layouts, but without callbacks (Ok does nothing, Cancel is the default cancel); the transform window keeps its
// word in the task's class words.
#include "map/command_targets.h"

#include "map/select_map_target.h"

namespace {

constexpr MapTargetDefinition TargetDefinitionOf(uint32_t type, const char* layoutKey) {
    MapTargetDefinition definition;
    definition.type = type;
    definition.windowSkin = layoutKey;
    return definition;
}

constexpr MapTargetDefinition kPersuasionTargets = TargetDefinitionOf(kMapTargetPersuasion, nullptr);
constexpr MapTargetDefinition kRepairTargets = TargetDefinitionOf(kMapTargetRepair, "KZFK_MapG_Shuuri");
constexpr MapTargetDefinition kSupplyTargets = TargetDefinitionOf(kMapTargetSupply, "KZFK_MapG_hokyuu");
constexpr MapTargetDefinition kCollectionTargets = TargetDefinitionOf(kMapTargetCollect, "KZFK_MapG_Kaishuu");

}  // namespace

SelectMapTagRecord* PersuasionTargetRecord() {
    static SelectMapTagRecord record{&kPersuasionTargets, nullptr};
    return &record;
}
SelectMapTagRecord* RepairTargetRecord() {
    static SelectMapTagRecord record{&kRepairTargets, kRepairTargets.windowSkin};
    return &record;
}
SelectMapTagRecord* SupplyTargetRecord() {
    static SelectMapTagRecord record{&kSupplyTargets, kSupplyTargets.windowSkin};
    return &record;
}
SelectMapTagRecord* CollectionTargetRecord() {
    static SelectMapTagRecord record{&kCollectionTargets, kCollectionTargets.windowSkin};
    return &record;
}

void MarkTransformFromFreeCursor(KZT_UITask* window) {
    if (window != nullptr) window->classWords[1] = 1;
}
