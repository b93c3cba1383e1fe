// Stand-in: the supply and parts confirmations, the tactics area and the event layer's pre-battle record are not
// built. The calls are noted; nothing is confirmed (result 0), the tactics area has no candidates.
#include "map/map_target_services.h"

#include "base/standin_calls.h"
#include "map/select_map_target.h"

int ConfirmSupply(KZT_UIT_SelectMapTarget*, int32_t, int32_t) {
    NoteStandInCall("ConfirmSupply");
    return 0;
}

int UsePartOnSelectedTag(KZT_UIT_SelectMapTarget*, int32_t, int32_t) {
    NoteStandInCall("UsePartOnSelectedTag");
    return 0;
}

void BuildTacticsCandidatesAt(KZT_UIT_SelectMapTarget* window, int32_t, int32_t) {
    if (window != nullptr && window->squadList != nullptr) window->squadList->Clear();
}

void RunPreBattleHook(vela::mt::Coordinator*, vela::mt::Coordinator*) { NoteStandInCall("RunPreBattleHook"); }
