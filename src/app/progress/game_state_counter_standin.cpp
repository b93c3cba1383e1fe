// Stand-in: the counter reads what a test set, 0 at start.
#include "app/progress/game_state_counter.h"
#include "app/progress/game_state_counter_standin.h"

namespace {
int32_t g_gameStateCounter = 0;
}

int32_t GetGameStateCounter() { return g_gameStateCounter; }
void standin::SetGameStateCounter(int32_t value) { g_gameStateCounter = value; }
