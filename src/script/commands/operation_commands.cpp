/*
 * Lets event scripts build an operation's display, show it as a notice and set the numbers behind
 * its texts. Each command reads its arguments, empties the Lua stack and hands the work to the
 * operation services. Only the start command can suspend the script, through a continuation that
 * draws and updates the notice each frame.
 */
#include "script/commands/operation_commands.h"

#include "script/commands/script_args.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "rules/providers/operation_display.h"
#include "script/operation_notice.h"
#include "script/commands/int_arg_command.h"
#include "data/providers/pending_effects.h"

namespace {


// Draws the notice and runs its update each frame until the player confirms it.
uint8_t PollOperationNotice(TQLuaMng*) {
    DrawOperationEndNotice();
    return UpdateOperationEndNotice() != 0 ? kContinuationWaiting : 0;
}

constexpr ScriptContinuation kOperationNoticeWait = {PollOperationNotice};

}  // namespace

int ScOperationBuild(lua_State* state) {
    const int32_t operation = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    BuildStageOperation(state, operation);
    return 0;
}

// The display is built even when the show argument is 0; that value only suppresses the notice and
// the wait. A failed build shows nothing either.
int ScOperationStartB(lua_State* state) {
    const int32_t operation = ScriptIntArg(state, 1);
    const int32_t show = ScriptIntArgOr(state, 2, kScriptShowByDefault);
    EndScriptArgs(state);
    if (!BuildStageOperation(state, operation) || show == 0) return 0;
    // During a skip, pending effects are completed before the notice opens.
    if (IsEventSkipping()) CompletePendingEffects();
    OpenOperationEndNotice();
    return YieldWithContinuation(state, kOperationNoticeWait);
}

int ScOperationGetNo(lua_State* state) {
    EndScriptArgs(state);
    return PushScriptInt(state, GetOperationNumber());
}

int ScOperationRestTurnSet(lua_State* state) { return RunWithIntArg(state, SetRemainingTurnBase); }

int ScOperationRestShootSet(lua_State* state) { return RunWithIntArg(state, SetRemainingShootDownBase); }
