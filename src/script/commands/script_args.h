// How every script command takes its arguments and gives its results:
// 1. arguments by position from 1; numbers truncated toward zero to 32 bits, an absent argument or one that is not a
//    number reads as 0 (a command with a default takes it for an argument left out or nil); strings are copied
//    before the stack is emptied;
// 2. an argument that may be a number or a string (the second half of a unit or tag key) is read as a tagged value:
//    a string stays a string, anything else is a number;
// 3. the command empties its stack before it acts;
// 4. results are Lua numbers (truth values 1 and 0); the command returns how many it pushed.
// Commands never raise Lua errors for bad arguments.
#pragma once
#include <cstdint>

struct lua_State;

// A unit or tag key: two consecutive arguments, a selector kind 0 to 22 and a number or a pilot or robot key string.
struct ScriptKey {
    int32_t kind = 0;
    int32_t number = 0;
    const char* name = nullptr;  // points into nameText when the second argument was a string
    int32_t pilotId = -1;        // resolved from the name by a selector that needs it
    int32_t robotId = -1;
    char nameText[64] = {};      // the key string, cut to 63 bytes

    ScriptKey() = default;
    ScriptKey(const ScriptKey& other) { *this = other; }
    ScriptKey& operator=(const ScriptKey& other);
};

inline constexpr int32_t kScriptKeyKindCount = 23;

// The argument at `index` as a 32-bit integer (0 when absent or not a number).
int32_t ScriptIntArg(lua_State* state, int index);
// The same, but `fallback` for an argument the script left out (absent or nil): a command's default.
int32_t ScriptIntArgOr(lua_State* state, int index, int32_t fallback);
// The default of a command's show argument a script leaves out: the notice is shown.
inline constexpr int32_t kScriptShowByDefault = 1;
// The argument at `index` as text, copied into `out` (cut to size - 1 bytes); false, with an empty text, when it is
// absent or neither a string nor a number.
bool ScriptTextArg(lua_State* state, int index, char* out, int size);
// The key of the arguments at `position` and `position` + 1.
ScriptKey ReadScriptKey(lua_State* state, int position);
// Empties the command's stack (after its arguments are read).
void EndScriptArgs(lua_State* state);
// Pushes an integer result, and a truth value as 1 or 0; each returns 1 (the count pushed).
int PushScriptInt(lua_State* state, int32_t value);
int PushScriptTruth(lua_State* state, bool value);
