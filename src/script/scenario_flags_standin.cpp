// Stand-in: the scenario layer's flag words are the game flags of the progress record, 16 to a word; no title is
// hidden unless a test hides it.
#include "script/scenario_flags.h"
#include "script/scenario_flags_standin.h"

#include "app/progress/game_progress.h"

namespace {

bool g_standInTitleHidden = false;

}  // namespace

void standin::SetCurrentTitleHidden(bool hidden) { g_standInTitleHidden = hidden; }

int32_t GetScenarioFlagBit(int32_t word, int32_t bit) {
    if (word < 0 || bit < 0 || bit > 15) return 0;
    return GameFlagGet(word * 16 + bit);
}

bool IsCurrentTitleHidden() { return g_standInTitleHidden; }
