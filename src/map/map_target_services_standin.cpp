// Stand-in: the event layer's pre-battle record is not built. The call is noted.
#include "map/map_target_services.h"

#include "base/standin_calls.h"

void RunPreBattleHook(vela::mt::Coordinator*, vela::mt::Coordinator*) { NoteStandInCall("RunPreBattleHook"); }
