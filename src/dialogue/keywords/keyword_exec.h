// The encyclopedia layer's keyword executor, as the message layer reads and fills it: the 30 placement slots of the
// keywords shown in the current line.
#pragma once
#include <cstdint>

#include "dialogue/source/ev_src_data_manager.h"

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

    // The commentary of the current line: Run gives 2 while a commentary runs for the record, else 1.
    static int32_t Run(const EvSrcRecord* record);
    static bool IsActive();
    static bool IsPending();
    static void Hold();
    static bool IsBackLogOpen();
    // A commentary opened, or closed, this frame.
    static bool HasOpened();
    static bool IsClosing();
    static bool IsBackLogRequested();
    // The encyclopedia control's current executor: the message layer's or the back log's.
    static void SelectMessageExecutor();
    static void SelectBackLogExecutor();
};

}  // namespace rask::mt
