// What the map shows for one squad when a command acts on it outside battle: the squad and one record per command
// applied to it (the effect to play, the caption and, for commands that restore HP or EN, the gauge values).
#pragma once
#include <cstdint>
#include <vector>

namespace rask::mt {
class TagDun;
}

struct OneTagAnimation {
    int32_t kind = 0;        // the builder's own value; the plates do not read it
    int32_t effectMode = 0;  // the mode the effect is started with
    int32_t effectId = 0;
    const char* name = nullptr;  // the caption
    uint8_t executed = 0;        // the command took effect: the plate plays the effect only then
    uint8_t gauge = 0;           // HP and EN gauges follow the effect
    int32_t hpBefore = 0, hpAfter = 0, hpMax = 0;
    int32_t enBefore = 0, enAfter = 0, enMax = 0;
};

struct TagMapAnimation {
    rask::mt::TagDun* squad = nullptr;
    std::vector<OneTagAnimation> records;
};
