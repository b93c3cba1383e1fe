// The squad commands' continuations and cell arguments.
#include "script/tags/tag_command_waits.h"

#include <lua.hpp>

#include "data/lists/unit_list_mng.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "script/commands/script_args.h"
#include "script/lua/lua_host.h"
#include "data/providers/tag_map_ops.h"

namespace {

// Provides the polls that blocking squad commands yield with, and the reading of packed cell
// arguments. A poll returns kContinuationWaiting to be asked again and 0 when the command may go
// on; the withdrawal poll also removes the squad at that moment.
uint8_t PollTagCtrlIdle(TQLuaMng*) { return IsWatchedTagCtrlBusy() ? kContinuationWaiting : 0; }
uint8_t PollTagWithdraw(TQLuaMng*) { return FinishWatchedWithdraw() ? kContinuationWaiting : 0; }

uint8_t PollTagsInPlayIdle(TQLuaMng*) {
    bool busy = false;
    rask::mt::InPlayTagList().ForEachInPlace([&busy](rask::mt::TagDun* tag) {
        busy = tag->State().pendingAction != 0;
        // Returning true ends the loop at the first busy squad; otherwise the next idle one would
        // overwrite the result with false.
        return busy;
    });
    if (busy) return kContinuationWaiting;
    vela::mt::MarkUnitListsDirty();
    return 0;
}

}  // namespace

const ScriptContinuation kTagCtrlIdleWait{PollTagCtrlIdle};
const ScriptContinuation kTagWithdrawWait{PollTagWithdraw};
const ScriptContinuation kTagsInPlayIdleWait{PollTagsInPlayIdle};

// The command still yields instead of returning, so the script resumes through a continuation here
// as it does after a real wait.
int FinishTagCommandAtOnce(lua_State* state) { return YieldWithContinuation(state, kContinueNextFrame); }

MapPosition ScriptCellArg(lua_State* state, int index) { return UnpackMapPosition(ScriptIntArg(state, index)); }

MapPosition ScriptCellArgOr(lua_State* state, int index, MapPosition fallback) {
    // Nil counts as left out, but a packed 0 is a real argument and gives the cell (0, 0).
    return lua_isnoneornil(state, index) ? fallback : ScriptCellArg(state, index);
}
