/*
 * Looks a resolved stage id up in the slots and opens a package only on a miss. The new record
 * goes into the first empty slot, or replaces one that does not hold the current stage.
 */
#include "data/scenario/stage_package_cache.h"

#include <cstring>
#include <string>
#include <string_view>

#include "data/scenario/scenario_start.h"

namespace {

// The resolved id as a zero-terminated text (a name buffer of the progress record may fill all its bytes).
std::string ResolvedStageId(const char* id) {
    const std::string_view resolved = ResolveScenarioName(id);
    return std::string(resolved.substr(0, resolved.find('\0')));
}

// The compare is bounded by the field, so an id that fills it without a terminator still matches.
bool HoldsStage(const StagePackageRecord* record, const std::string& id) {
    return record != nullptr && std::strncmp(record->stageId, id.c_str(), sizeof record->stageId) == 0;
}

}  // namespace

StagePackageRecord* GetStagePackage(StagePackageRecord** cache, const char* id) {
    if (cache == nullptr || id == nullptr) return nullptr;
    const std::string wanted = ResolvedStageId(id);
    for (int i = 0; i < kStagePackageCacheSlots; ++i) {
        if (HoldsStage(cache[i], wanted)) return cache[i];
    }
    int slot = -1;
    for (int i = 0; i < kStagePackageCacheSlots && slot < 0; ++i) {
        if (cache[i] == nullptr) slot = i;
    }
    // With slot 0 holding the current stage, slot 1 is freed; pointers handed out for the replaced
    // record end here.
    if (slot < 0) {
        const std::string current = ResolvedStageId("_now_");
        for (int i = 0; i < kStagePackageCacheSlots && slot < 0; ++i) {
            if (!HoldsStage(cache[i], current)) slot = i;
        }
        // Reached only when every slot holds the current stage.
        if (slot < 0) return nullptr;
        FreeStagePackage(cache[slot]);
        cache[slot] = nullptr;
    }
    auto* record = new StagePackageRecord{};
    if (record == nullptr) return nullptr;
    // A failed open is cached too, with its mark set.
    if (!OpenStagePackage(record, wanted.c_str())) record->failed = 1;
    cache[slot] = record;
    return record;
}
