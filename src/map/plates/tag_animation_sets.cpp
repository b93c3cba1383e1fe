/*
 * Gives each squad of a list the same sequence of plate records, copied from a span of inputs.
 * BuildTagAnimationSet passes the kind and the span as context to BuildTagAnimationsPerSquad,
 * which allocates the records and calls FillSetRecords for each squad.
 */
#include "map/plates/tag_animation_sets.h"

#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_dun.h"

namespace {

struct SetRecords {
    int32_t kind;
    std::span<const TagAnimationInput> records;
};

void FillSetRecords(TagMapAnimation& animation, rask::mt::TagDun* squad, const void* context) {
    const auto& [kind, records] = *static_cast<const SetRecords*>(context);
    const auto perSquad = static_cast<int32_t>(records.size());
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
        // Unlike FillOneTagAnimation, this copies the gauge values even when the record is not
        // executed. Without the flag they keep the zeros from allocation.
        if (in.gauge != 0) {
            out.hpBefore = in.gauges.hpStart;
            out.hpAfter = in.gauges.hpShown;
            out.hpMax = in.gauges.hpMax;
            out.enBefore = in.gauges.enStart;
            out.enAfter = in.gauges.enShown;
            out.enMax = in.gauges.enMax;
        }
    }
}

}  // namespace

bool BuildTagAnimationSet(TagAnimationSet& set, const TagListMng& squads, int32_t kind,
                          std::span<const TagAnimationInput> records, TagAnimationEndCallback onEnd) {
    // Holds a view of the inputs, which need to last only for this call; the caption pointers are
    // kept in the records and must outlive the plates.
    const SetRecords fill{kind, records};
    return BuildTagAnimationsPerSquad(set, squads, static_cast<int32_t>(records.size()), FillSetRecords, &fill, onEnd,
                                      nullptr);
}
