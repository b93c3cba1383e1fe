/*
 * Moves values between a command's Lua stack and plain C++ types without raising errors for bad
 * arguments. A command reads its arguments first, then empties the stack, then pushes its results.
 * Text is copied out because emptying the stack may let Lua free its strings.
 */
#include "script/commands/script_args.h"

#include "data/lua/tagged_value.h"

#include <lua.hpp>

#include <cstring>

ScriptKey& ScriptKey::operator=(const ScriptKey& other) {
    kind = other.kind;
    number = other.number;
    pilotId = other.pilotId;
    robotId = other.robotId;
    std::memcpy(nameText, other.nameText, sizeof nameText);
    // The pointer must aim at this object's own buffer; copying it as it is would leave it
    // pointing into the other key.
    name = other.name != nullptr ? nameText : nullptr;
    return *this;
}

int32_t ScriptIntArg(lua_State* state, int index) {
    if (state == nullptr || index < 1 || index > lua_gettop(state)) return 0;
    // Truncation turns 3.9 into 3 and -3.9 into -3; Lua also converts a numeric string such as
    // "12".
    return TruncateLuaNumber(lua_tonumberx(state, index, nullptr));
}

// Only absent or nil gives the fallback; a table, for example, reads as 0.
int32_t ScriptIntArgOr(lua_State* state, int index, int32_t fallback) {
    if (state == nullptr || index < 1 || lua_isnoneornil(state, index)) return fallback;
    return ScriptIntArg(state, index);
}

bool ScriptTextArg(lua_State* state, int index, char* out, int size) {
    if (out == nullptr || size <= 0) return false;
    out[0] = '\0';
    if (state == nullptr || index < 1 || index > lua_gettop(state)) return false;
    const int type = lua_type(state, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return false;
    std::size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    if (text == nullptr) return false;
    // With size 64, a 70-byte string keeps 63 bytes, leaving room for the terminator.
    const std::size_t kept = length < static_cast<std::size_t>(size - 1) ? length : static_cast<std::size_t>(size - 1);
    std::memcpy(out, text, kept);
    out[kept] = '\0';
    return true;
}

ScriptKey ReadScriptKey(lua_State* state, int position) {
    ScriptKey key;
    key.kind = ScriptIntArg(state, position);
    TaggedValue second;
    const int type = ReadTaggedArg(state, &second, position + 1);
    if (type == kTaggedString) {
        ScriptTextArg(state, position + 1, key.nameText, static_cast<int>(sizeof key.nameText));
        key.name = key.nameText;
    } else if (type == kTaggedNumber) {
        key.number = TruncateLuaNumber(second.value.number);
    }
    // A second argument tagged neither string nor number leaves number 0 and name null.
    return key;
}

void EndScriptArgs(lua_State* state) {
    if (state != nullptr) lua_settop(state, 0);
}

int PushScriptInt(lua_State* state, int32_t value) {
    lua_pushnumber(state, static_cast<lua_Number>(value));
    return 1;
}

int PushScriptTruth(lua_State* state, bool value) { return PushScriptInt(state, value ? 1 : 0); }
