// The encyclopedia layer's keyword executor, as the message layer reads it: the 30 placement slots of the keywords
// shown in the current line.
#pragma once
#include <cstdint>

namespace rask::mt {

// State 1: waiting for a position; any other state: placed at x.
struct KeywordSlot {
    int32_t state = 1;
    float x = 0;
};

class KeywordExec {
public:
    static constexpr int32_t kKeywordSlotCount = 30;
    // False for a slot outside 0 to 29.
    static bool GetKeywordSlot(int32_t n, KeywordSlot& out);
};

}  // namespace rask::mt
