// Building the map plates of the commands that act on squads outside battle (repair, supply, the tactical command,
// the extra orders, parts): one tag animation per squad of a list, each with one record holding the command's
// effect and caption and, for recoveries, the HP and EN gauges; and starting them on the squad a target window has
// chosen through the tag-animation wait (task kind 44).
#pragma once
#include <cstdint>

#include "map/plates/tag_animations.h"

class KZT_UITask;
class KZT_UIT_SelectMapTarget;
class TagListMng;
namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

// HP at start, HP shown, maximum HP, EN at start, EN shown, maximum EN.
struct TagGaugeRecord {
    int32_t hpStart = 0;
    int32_t hpShown = 0;
    int32_t hpMax = 0;
    int32_t enStart = 0;
    int32_t enShown = 0;
    int32_t enMax = 0;
};

// The end callback of an animation set: (the wait task, the set's argument) -> the wait task's update result.
using TagAnimationEndCallback = int (*)(KZT_UITask* window, void* argument);

// What the tag-animation wait is opened with: the squads' animations (moved into the task when it opens), their
// count, the end callback with its argument and whether the set was built.
struct TagAnimationSet {
    TagMapAnimationArray animations;
    int32_t count = 0;
    TagAnimationEndCallback onEnd = nullptr;
    void* argument = nullptr;
    uint8_t started = 0;
};

// Both start values and the maximum from the unit (zeros without one).
void FillGaugeRecord(TagGaugeRecord& record, const vela::mt::Coordinator* unit);
// A positive HP (EN) amount added to the start value gives the shown value, capped at the maximum.
void AddToGaugeRecord(TagGaugeRecord& record, int32_t hp, int32_t en);

// The command's fields (value A, mode 1, value B as the effect, the caption); the executed flag only when the squad
// has a first unit and the executed text is non-empty, and only then the gauges (copied, gauge flag 1) and the
// first ten characters of the extra text.
void FillOneTagAnimation(OneTagAnimation& record, const rask::mt::TagDun* squad, int32_t valueA, int32_t valueB,
                         const char* name, const char* executedText, const TagGaugeRecord* gauges,
                         const char* extraText);
// Fills the records of one squad's animation (allocated with the count asked for); `context` is the caller's.
using FillSquadAnimation = void (*)(TagMapAnimation& animation, rask::mt::TagDun* squad, const void* context);
// One animation of `recordsPerSquad` records per squad of the list, in list order, filled by `fill`; the callback
// and argument taken, the set marked started. False when the heap gave nothing (the set is then empty).
bool BuildTagAnimationsPerSquad(TagAnimationSet& set, const TagListMng& squads, int32_t recordsPerSquad,
                                FillSquadAnimation fill, const void* context, TagAnimationEndCallback onEnd,
                                void* argument);
// One animation with one record per squad of the list, in list order; the callback and argument taken, the set
// marked started. False when the heap gave nothing (the set is then empty).
bool BuildTagAnimations(TagAnimationSet& set, const TagListMng& squads, int32_t valueA, int32_t valueB,
                        const char* name, TagAnimationEndCallback onEnd, void* argument, const char* executedText,
                        const TagGaugeRecord* gauges, const char* extraText);
// Opens the tag-animation wait for the set as a child of `parent`, with the parent's link; null when nothing
// opened (the set keeps its animations then).
KZT_UITask* OpenTagAnimationWait(TagAnimationSet& set, KZT_UITask* parent);

// Whether the target window's selection is one of its candidates: the squad on a squad window, the unit otherwise.
bool IsSelectionCandidate(KZT_UIT_SelectMapTarget* window);

// Plays the command's plate on the squad the target window has selected: a selection that is not a candidate is
// refused (cue 6, null); otherwise the window's highlights are cleared, the camera centres on the squad, the window
// goes to state 3 and hides while the wait task (returned) runs. The callback's argument is the window.
KZT_UITask* StartTagAnimationOnTargetTag(KZT_UIT_SelectMapTarget* window, int32_t valueA, int32_t valueB,
                                         const char* name, TagAnimationEndCallback onEnd);
