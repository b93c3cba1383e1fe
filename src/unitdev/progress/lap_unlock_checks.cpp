// The event layer's lap change ends the game clear: unit development's game-clear notice runs there.
#include "script/flow/unlock_checks.h"

#include "data/unlock_tracking.h"

void RunUnlockChecks() { NotifyGameClear(); }
