#include "data/providers/scenario_flags.h"

#include "app/progress/game_progress.h"

namespace {

constexpr int32_t kBitsPerFlagWord = 16;

}  // namespace

int32_t GetScenarioFlagBit(int32_t word, int32_t bit) {
    if (word < 0 || bit < 0 || bit >= kBitsPerFlagWord) return 0;
    return GameFlagGet(word * kBitsPerFlagWord + bit);
}

// No script command hides the current scenario's title.
bool IsCurrentTitleHidden() { return false; }
