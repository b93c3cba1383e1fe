// The encyclopedia layer's keyword executor: the facade through which the message layer drives every link of the
// message window and of the back log at once. It forwards to the encyclopedia's link control (its run steps the
// control, its queries read the executor the control runs) and keeps the x positions of the keywords that the text
// drew in the current frame. Declared here, beside the message layer that calls it; the encyclopedia builds it.
#pragma once
#include <array>
#include <cstdint>

#include "dialogue/keywords/base_encyclopedic_exe.h"
#include "dialogue/source/ev_src_data_manager.h"

template <class T>
class HeapSingleton;

namespace rask::mt {

// A keyword position slot: free (1) until a drawn keyword takes it, then x.
struct KeywordPositionEntry {
    uint8_t free = 1;
    int32_t x = 0;
};

// What the text renderer pushes for a keyword it drew: a pair whose second member is the x.
struct KeywordPositionPair {
    int32_t first = 0;
    int32_t x = 0;
};

class KeywordExec final : public BaseEncyclopedicExe {
public:
    static constexpr int32_t kPositionCount = 30;

    // Created on first use, every position free at x 0.
    static KeywordExec* Instance();
    // Deletes it; the next Instance makes a new one. The link control drops its link list with it, so that no
    // executor the message layer deletes alongside stays listed.
    static void DestroyInstance();

    // x goes into the lowest free entry, which becomes used; false, nothing changed, when all 30 are used.
    bool PushKeywordPosition(KeywordPositionPair position);
    // All 30 entries free at x 0.
    void ClearKeywordPositions();
    // The whole entry n (free flag and x); false for n outside 0 to 29.
    bool GetKeywordPosition(int32_t n, KeywordPositionEntry& out) const;
    // The control works on the back log's keyword executor, or on the message window's.
    void UseBackLogExecutor();
    void UseMessageExecutor();

    // Reset of both message-layer keyword executors through the control.
    void Reset() override;
    bool IsBusy() override;
    // These read the control's cursor executor: false (nothing) when it has none.
    bool IsPageShown() override;
    bool PollPageShown() override;
    bool WasPageOpened() override;
    bool WasPageClosed() override;
    void ClearFlagBit2() override;
    // The first back-log keyword executor of the control's link list.
    bool IsSelecting() override;
    // One step of the control: 2 while it is busy afterwards, else 1.
    int Run(void* message) override;

    // The message layer's calls, each forwarding to the operation named beside it.
    static int32_t Run(const EvSrcRecord* record);  // Run
    static bool IsPending();                        // IsBusy
    static bool IsActive();                         // IsPageShown
    static void Hold();                             // PollPageShown
    static bool IsBackLogOpen();                    // IsSelecting
    static bool HasOpened();                        // WasPageOpened
    static bool IsClosing();                        // WasPageClosed
    static void BeginKeywordFrame();                // ClearFlagBit2
    static bool IsBackLogRequested();               // GetFlagBit2 of the cursor executor
    static void SelectMessageExecutor();            // UseMessageExecutor
    static void SelectBackLogExecutor();            // UseBackLogExecutor
    static void SetStoryDemoFlag();                 // SetFlagBit0
    static void ClearStoryDemoFlag();               // ClearFlagBit0
    static bool IsStoryDemo();                      // GetFlagBit0

private:
    friend class HeapSingleton<KeywordExec>;
    KeywordExec() = default;
    std::array<KeywordPositionEntry, kPositionCount> positions_{};
};

}  // namespace rask::mt
