// Tag animation sets with several records per squad: each squad of a list gets one record per input record, in
// order (the extra actions play one plate per selected action on their own squad).
#pragma once
#include <cstdint>
#include <span>

#include "map/plates/tag_animation_builders.h"

// One record as a command hands it over: its effect, caption and whether it took effect, with the gauges when
// `gauge` is set.
struct TagAnimationInput {
    int32_t effectId = 0;
    const char* name = nullptr;
    uint8_t executed = 0;
    uint8_t gauge = 0;
    TagGaugeRecord gauges;
};

// One animation per squad of the list with one record per input: step := kind, effect mode 1, the input's effect
// and caption; executed only when the squad has a first unit and the input's flag is set; the six gauge values only
// with the gauge flag. The set holds the array, the squad count and the callback (argument null). False when the
// heap gave nothing (the set is then empty).
bool BuildTagAnimationSet(TagAnimationSet& set, const TagListMng& squads, int32_t kind,
                          std::span<const TagAnimationInput> records, TagAnimationEndCallback onEnd);
