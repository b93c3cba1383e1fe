// Stand-in: no add-on content checks yet. Their benefit flag reads 0.
#include "script/event_progress.h"

#include "app/progress/game_progress.h"

void SyncPlaythroughFlag() { GameFlagClear(0); }
