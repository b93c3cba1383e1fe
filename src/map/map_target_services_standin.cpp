// Stand-in: the parts confirmation and the event layer's pre-battle record are not built. The calls are noted;
// nothing is confirmed (result 0).
#include "map/map_target_services.h"

#include "base/standin_calls.h"

int UsePartOnSelectedTag(KZT_UIT_SelectMapTarget*, int32_t, int32_t) {
    NoteStandInCall("UsePartOnSelectedTag");
    return 0;
}

void RunPreBattleHook(vela::mt::Coordinator*, vela::mt::Coordinator*) { NoteStandInCall("RunPreBattleHook"); }
