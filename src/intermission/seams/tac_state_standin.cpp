// Stand-in: the TAC stage is a plain value, 0 at start; nothing else of the TAC state exists yet.
#include "intermission/seams/tac_state.h"

namespace {
int32_t g_tacStage = 0;
}

int32_t GetTacStage() { return g_tacStage; }
void SetTacStage(int32_t stage) { g_tacStage = stage; }
