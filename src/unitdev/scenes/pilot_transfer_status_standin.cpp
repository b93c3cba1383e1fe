// Stand-in: the intermission's step of the status screen reached from the transfer steps the status display directly
// (no sub-scene of the status screen is opened from it).
#include "unitdev/scenes/pilot_transfer_status.h"
#include "unitdev/unit_status_display.h"

int StatusFromTransfer() { return StepUnitStatusDisplay(); }
