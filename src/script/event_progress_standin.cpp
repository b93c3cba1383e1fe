// Stand-in: no event layer yet. Its flag byte reads 0 and it has no event entries.
#include "script/event_progress.h"

#include "app/progress/game_progress.h"

void SyncPlaythroughFlag() { GameFlagClear(0); }
void ResetEventEntryFlags() {}
void ResetEventEntryNames() {}
int32_t GetScenarioEntryFlags(const char*) { return -1; }
