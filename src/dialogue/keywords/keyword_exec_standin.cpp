// Stand-in of the keyword executor: its placement slots wait for a position unless a test places a keyword.
#include "dialogue/keywords/keyword_exec.h"
#include "dialogue/keywords/keyword_exec_standin.h"

#include <array>
#include <cstddef>

namespace {
std::array<rask::mt::KeywordSlot, rask::mt::KeywordExec::kKeywordSlotCount> g_keywordSlots{};

bool IsKeywordSlot(int32_t n) { return n >= 0 && n < rask::mt::KeywordExec::kKeywordSlotCount; }
}  // namespace

namespace rask::mt {
bool KeywordExec::GetKeywordSlot(int32_t n, KeywordSlot& out) {
    if (!IsKeywordSlot(n)) return false;
    out = g_keywordSlots[static_cast<std::size_t>(n)];
    return true;
}
}  // namespace rask::mt

namespace standin {
void SetKeywordSlot(int32_t n, int32_t state, float x) {
    if (IsKeywordSlot(n)) g_keywordSlots[static_cast<std::size_t>(n)] = {state, x};
}
void ResetKeywordSlots() { g_keywordSlots.fill({}); }
}  // namespace standin
