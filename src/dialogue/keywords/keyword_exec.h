// The encyclopedia layer's keyword executor, as the message layer reads and fills it: the 30 placement slots of the
// keywords shown in the current line.
#pragma once
#include <cstdint>

namespace rask::mt {

// State 1: waiting for a position; any other state: placed at x.
struct KeywordSlot {
    static constexpr int32_t kWaiting = 1;
    static constexpr int32_t kPlaced = 0;
    int32_t state = kWaiting;
    float x = 0;
};

class KeywordExec {
public:
    static constexpr int32_t kKeywordSlotCount = 30;
    // False for a slot outside 0 to 29.
    static bool GetKeywordSlot(int32_t n, KeywordSlot& out);
    // The first slot waiting for a position takes x and is placed (state 0); nothing when none waits.
    static void PlaceKeyword(float x);
    // Every placement slot back to waiting.
    static void ResetKeywordSlots();
    // What the script engine asks each record and each frame.
    static void Reset();
    static void BeginKeywordFrame();
    // Bit 0 (story demo) of the executor's state flags.
    static void SetStoryDemoFlag();
    static void ClearStoryDemoFlag();
    static bool IsStoryDemo();
    static void DestroyInstance();
};

}  // namespace rask::mt
