// Stand-in of the keyword executor: its placement slots wait for a position until the message text places a keyword
// or a test sets one; the per-record reset and frame start do nothing, the story-demo flag is kept. No commentary
// ever runs: Run gives 1 and the executor is never active, pending, opening or closing.
#include "dialogue/keywords/keyword_exec.h"
#include "dialogue/keywords/keyword_exec_standin.h"

#include <array>
#include <cstddef>

namespace {
bool g_keywordStoryDemo = false;
std::array<rask::mt::KeywordSlot, rask::mt::KeywordExec::kKeywordSlotCount> g_keywordSlots{};

bool IsKeywordSlot(int32_t n) { return n >= 0 && n < rask::mt::KeywordExec::kKeywordSlotCount; }
}  // namespace

namespace rask::mt {
bool KeywordExec::GetKeywordSlot(int32_t n, KeywordSlot& out) {
    if (!IsKeywordSlot(n)) return false;
    out = g_keywordSlots[static_cast<std::size_t>(n)];
    return true;
}

void KeywordExec::PlaceKeyword(float x) {
    for (KeywordSlot& slot : g_keywordSlots) {
        if (slot.state != KeywordSlot::kWaiting) continue;
        slot = {KeywordSlot::kPlaced, x};
        return;
    }
}
void KeywordExec::ResetKeywordSlots() { g_keywordSlots.fill({}); }
void KeywordExec::Reset() {}
void KeywordExec::BeginKeywordFrame() {}
void KeywordExec::SetStoryDemoFlag() { g_keywordStoryDemo = true; }
void KeywordExec::ClearStoryDemoFlag() { g_keywordStoryDemo = false; }
bool KeywordExec::IsStoryDemo() { return g_keywordStoryDemo; }
int32_t KeywordExec::Run(const EvSrcRecord*) { return 1; }
bool KeywordExec::IsActive() { return false; }
bool KeywordExec::IsPending() { return false; }
void KeywordExec::Hold() {}
bool KeywordExec::IsBackLogOpen() { return false; }
bool KeywordExec::HasOpened() { return false; }
bool KeywordExec::IsClosing() { return false; }
bool KeywordExec::IsBackLogRequested() { return false; }
void KeywordExec::SelectMessageExecutor() {}
void KeywordExec::SelectBackLogExecutor() {}
void KeywordExec::DestroyInstance() {
    g_keywordSlots.fill({});
    g_keywordStoryDemo = false;
}
}  // namespace rask::mt

namespace standin {
void SetKeywordSlot(int32_t n, int32_t state, float x) {
    if (IsKeywordSlot(n)) g_keywordSlots[static_cast<std::size_t>(n)] = {state, x};
}
void ResetKeywordSlots() { rask::mt::KeywordExec::ResetKeywordSlots(); }
}  // namespace standin
