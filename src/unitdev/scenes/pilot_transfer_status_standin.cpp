// Stand-in: the intermission's step of the status screen reached from the transfer steps the status screen directly
// (no sub-scene of the status screen is opened from it).
#include "unitdev/scenes/pilot_transfer_status.h"
#include "unitdev/status/status_screen.h"

int StatusFromTransfer() { return StepStatusScreen(); }
