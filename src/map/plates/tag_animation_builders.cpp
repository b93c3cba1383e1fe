/*
 * Turns a command's effect, caption and optional gauge amounts into plate records for a list of
 * squads, and hands them to the wait task that shows them. BuildTagAnimations packs the values
 * into a context struct; BuildTagAnimationsPerSquad allocates the animations and calls
 * FillCommandPlate for each squad, which writes record 0 through FillOneTagAnimation. Gauge
 * amounts are prepared beforehand, with FillGaugeRecord first and AddToGaugeRecord after it.
 * StartTagAnimationOnTargetTag takes the whole path for the one squad selected in a target window.
 */
#include "map/plates/tag_animation_builders.h"

#include <algorithm>
#include <cstring>

#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_dun.h"
#include "data/window_queries.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "ui/providers/select_map_target.h"
#include "map/sequence/map_sequence.h"
#include "map/windows/map_anim_waits.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/task_manager.h"

namespace {

constexpr int32_t kCommandEffectMode = 1;
constexpr std::size_t kExtraTextLength = sizeof(OneTagAnimation::extraText);

}  // namespace

bool IsSelectionCandidate(KZT_UIT_SelectMapTarget* window) {
    if (window == nullptr) return false;
    // A squad window is also a KZT_UIT_SelectMapTarget, so this cast has to come before the unit
    // test below, which would otherwise judge it by its selected unit.
    if (auto* squads = dynamic_cast<KZT_UIT_SelectMapTag*>(window)) return squads->IsCandidateSquad(window->selection.tag);
    return window->IsCandidate(window->SelectedUnit());
}

// Shown begins equal to start, so a value that AddToGaugeRecord leaves alone gives a gauge that
// does not move.
void FillGaugeRecord(TagGaugeRecord& record, const vela::mt::Coordinator* unit) {
    record.hpStart = record.hpShown = GetUnitHp(unit);
    record.hpMax = GetUnitMaxHp(unit);
    record.enStart = record.enShown = GetUnitEn(unit);
    record.enMax = GetUnitMaxEn(unit);
}

// The amount goes onto the start value, not the shown one, so a second call replaces the first
// result instead of adding to it. With start 3000, maximum 4000 and an amount of 1500, the sum
// 4500 is cut to 4000. Zero or a negative amount leaves the shown value as it was.
void AddToGaugeRecord(TagGaugeRecord& record, int32_t hp, int32_t en) {
    if (hp > 0) record.hpShown = std::min(record.hpStart + hp, record.hpMax);
    if (en > 0) record.enShown = std::min(record.enStart + en, record.enMax);
}

void FillOneTagAnimation(OneTagAnimation& record, const rask::mt::TagDun* squad, int32_t valueA, int32_t valueB,
                         const char* name, const char* executedText, const TagGaugeRecord* gauges,
                         const char* extraText) {
    // Only the pointer is stored, so the caption text must stay valid until the plates have
    // finished with it.
    record.name = name;
    record.kind = valueA;
    record.effectMode = kCommandEffectMode;
    record.effectId = valueB;
    const bool executed = squad != nullptr && squad->Unit() != nullptr && executedText != nullptr &&
                          executedText[0] != '\0';
    record.executed = executed ? 1 : 0;
    // The gauge fields and extra text keep what they held; in a freshly allocated record that is
    // zero.
    if (!executed) return;
    if (gauges != nullptr) {
        record.gauge = 1;
        record.hpBefore = gauges->hpStart;
        record.hpAfter = gauges->hpShown;
        record.hpMax = gauges->hpMax;
        record.enBefore = gauges->enStart;
        record.enAfter = gauges->enShown;
        record.enMax = gauges->enMax;
    } else {
        record.gauge = 0;
        record.hpBefore = record.hpAfter = record.hpMax = 0;
        record.enBefore = record.enAfter = record.enMax = 0;
    }
    std::fill(std::begin(record.extraText), std::end(record.extraText), '\0');
    if (extraText != nullptr) std::strncpy(record.extraText, extraText, kExtraTextLength);
}

bool BuildTagAnimationsPerSquad(TagAnimationSet& set, const TagListMng& squads, int32_t recordsPerSquad,
                                FillSquadAnimation fill, const void* context, TagAnimationEndCallback onEnd,
                                void* argument) {
    // Frees whatever animations the set still held. An empty squad list still succeeds, with count
    // 0, because Allocate makes a block even for zero elements.
    set = TagAnimationSet{};
    if (!set.animations.Allocate(squads.Count())) return false;
    int32_t i = 0;
    bool complete = true;
    squads.ForEachInPlace([&](rask::mt::TagDun* squad) {
        TagMapAnimation& animation = set.animations[i++];
        animation.squad = squad;
        if (!animation.AllocRecords(recordsPerSquad)) {
            complete = false;
            return true;
        }
        fill(animation, squad, context);
        return false;
    });
    // Assigning an empty set also destroys the animations already filled and their records, so the
    // caller is never left with a partly built set.
    if (!complete) {
        set = TagAnimationSet{};
        return false;
    }
    set.count = set.animations.size();
    set.onEnd = onEnd;
    set.argument = argument;
    set.started = 1;
    return true;
}

namespace {

struct CommandPlateFields {
    int32_t valueA;
    int32_t valueB;
    const char* name;
    const char* executedText;
    const TagGaugeRecord* gauges;
    const char* extraText;
};

void FillCommandPlate(TagMapAnimation& animation, rask::mt::TagDun* squad, const void* context) {
    const auto& f = *static_cast<const CommandPlateFields*>(context);
    FillOneTagAnimation(animation.records[0], squad, f.valueA, f.valueB, f.name, f.executedText, f.gauges,
                        f.extraText);
}

}  // namespace

bool BuildTagAnimations(TagAnimationSet& set, const TagListMng& squads, int32_t valueA, int32_t valueB,
                        const char* name, TagAnimationEndCallback onEnd, void* argument, const char* executedText,
                        const TagGaugeRecord* gauges, const char* extraText) {
    // A local is enough here: the fill function runs before the call returns, and the set does not
    // keep the context.
    const CommandPlateFields fields{valueA, valueB, name, executedText, gauges, extraText};
    return BuildTagAnimationsPerSquad(set, squads, 1, FillCommandPlate, &fields, onEnd, argument);
}

KZT_UITask* OpenTagAnimationWait(TagAnimationSet& set, KZT_UITask* parent) {
    TagAnimationWaitParams params{&set.animations, set.count, set.onEnd, set.argument};
    KZT_UITask* wait =
        OpenUITask(GetMapTaskMng(), kTagAnimationWaitTask, &params, parent != nullptr ? &parent->link : nullptr);
    if (wait != nullptr) wait->parent = parent;
    return wait;
}

KZT_UITask* StartTagAnimationOnTargetTag(KZT_UIT_SelectMapTarget* window, int32_t valueA, int32_t valueB,
                                         const char* name, TagAnimationEndCallback onEnd) {
    GetMapAreaHighlight(kTargetOutlineHighlight).Clear();
    if (window == nullptr || window->selection.tag == nullptr || !IsSelectionCandidate(window)) {
        dialoginput::PlayCue(dialoginput::kCueRefuse);
        return nullptr;
    }
    TagListMng squads;
    squads.Append(window->selection.tag);
    TagAnimationSet set;
    // The null executed text leaves the executed flag at 0, so the plate shows its caption without
    // playing the effect.
    const bool built = BuildTagAnimations(set, squads, valueA, valueB, name, onEnd, window, nullptr, nullptr, nullptr);
    squads.Clear();
    if (!built) return nullptr;
    // Set only after the build has succeeded, so a failed allocation leaves the window's state
    // unchanged.
    window->state = kMapTargetCommandRunning;
    ClearTargetHighlights();
    RequestCameraMoveToUnit(window->SelectedUnit(), 1, 2);
    KZT_UITask* wait = OpenTagAnimationWait(set, window);
    if (wait != nullptr) window->AddStateFlags(kTaskSuspended);
    return wait;
}
