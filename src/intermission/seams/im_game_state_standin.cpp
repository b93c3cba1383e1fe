// Stand-in: the intermission holds no state yet, so there is nothing to reset.
#include "intermission/seams/im_game_state.h"

void ResetImGameState() {}
void ResetImSelection() {}
int ResetImSessionFlags() { return 0; }
