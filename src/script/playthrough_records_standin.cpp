// Stand-in: no playthrough records are kept, so no kills carry over.
#include "script/playthrough_records.h"

int32_t GetNextLapKillCarryOver(const PilotDefinition*) { return 0; }
