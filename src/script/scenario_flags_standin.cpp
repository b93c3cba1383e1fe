// Stand-in: the scenario layer's flag words are the game flags of the progress record, 16 to a word.
#include "script/scenario_flags.h"

#include "app/progress/game_progress.h"

int32_t GetScenarioFlagBit(int32_t word, int32_t bit) {
    if (word < 0 || bit < 0 || bit > 15) return 0;
    return GameFlagGet(word * 16 + bit);
}
