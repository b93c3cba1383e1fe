/*
 * Lets scripts set, read and test local flags, and decides from a condition record whether an
 * event may start. That decision draws on the started events and the game flags, not on the local
 * ones.
 */
#include "script/commands/local_flag_commands.h"

#include "script/commands/int_arg_command.h"
#include "script/commands/script_args.h"
#include "script/commands/value_commands.h"
#include "script/flow/event_flags.h"
#include "script/flow/local_flags.h"

#include <lua.hpp>

namespace {

constexpr int32_t kSetLocalFlag = 1;
constexpr int32_t kLastPairExpected = 1;
constexpr int32_t kEndOfPairs = -1;
constexpr int16_t kNotGiven = -1;

}  // namespace

// A field of -1 drops its condition. The game flag is compared as zero or non-zero, so a value of
// 5 matches an expected state of 1.
bool IsEventStartAllowed(const EventConditionRecord& record) {
    if (IsEventStarted(record.event)) return false;
    if (record.secondEvent != kNotGiven && IsEventStarted(record.secondEvent)) return false;
    if (record.requiredEvent != kNotGiven && !IsEventStarted(record.requiredEvent)) return false;
    if (record.gameFlag == kNotGiven) return true;
    return (GetGameFlagChecked(record.gameFlag) != 0) == (record.expectedFlagState != 0);
}

int ScLflagSet(lua_State* state) {
    const int32_t number = ScriptIntArg(state, 1);
    const int32_t value = ScriptIntArgOr(state, 2, kSetLocalFlag);
    EndScriptArgs(state);
    // Only 1 sets the flag; any other value clears it.
    SetLocalFlag(number, value == kSetLocalFlag);
    return 0;
}

int ScLflagGet(lua_State* state) { return PushQueryOfIntArg(state, GetLocalFlag); }

int ScLflagChk(lua_State* state) {
    const int count = lua_gettop(state);
    bool all = true;
    for (int index = 1; index <= count; index += 2) {
        const int32_t number = ScriptIntArg(state, index);
        if (number == kEndOfPairs) break;
        // A last number without a partner is expected to be 1: 3, 0, 7 asks for flag 3 at 0 and
        // flag 7 at 1. No pairs give true.
        const int32_t expected = index + 1 <= count ? ScriptIntArg(state, index + 1) : kLastPairExpected;
        if (GetLocalFlag(number) != expected) all = false;
    }
    EndScriptArgs(state);
    return PushScriptTruth(state, all);
}
