#include "map/plates/tag_animation_sets.h"

#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_dun.h"

bool BuildTagAnimationSet(TagAnimationSet& set, const TagListMng& squads, int32_t kind,
                          std::span<const TagAnimationInput> records, TagAnimationEndCallback onEnd) {
    set = TagAnimationSet{};
    if (!set.animations.Allocate(squads.Count())) return false;
    const auto perSquad = static_cast<int32_t>(records.size());
    int32_t i = 0;
    bool complete = true;
    squads.ForEachInPlace([&](rask::mt::TagDun* squad) {
        TagMapAnimation& animation = set.animations[i++];
        animation.squad = squad;
        if (!animation.AllocRecords(perSquad)) {
            complete = false;
            return true;
        }
        const bool hasUnit = squad != nullptr && squad->Unit() != nullptr;
        for (int32_t r = 0; r < perSquad; ++r) {
            const TagAnimationInput& in = records[static_cast<std::size_t>(r)];
            OneTagAnimation& out = animation.records[r];
            out.kind = kind;
            out.effectMode = 1;
            out.effectId = in.effectId;
            out.name = in.name;
            out.gauge = in.gauge;
            out.executed = hasUnit && in.executed != 0 ? 1 : 0;
            if (in.gauge != 0) {
                out.hpBefore = in.gauges.hpStart;
                out.hpAfter = in.gauges.hpShown;
                out.hpMax = in.gauges.hpMax;
                out.enBefore = in.gauges.enStart;
                out.enAfter = in.gauges.enShown;
                out.enMax = in.gauges.enMax;
            }
        }
        return false;
    });
    if (!complete) {
        set = TagAnimationSet{};
        return false;
    }
    set.count = set.animations.size();
    set.onEnd = onEnd;
    set.started = 1;
    return true;
}
