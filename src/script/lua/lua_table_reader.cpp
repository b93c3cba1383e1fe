#include "script/lua/lua_table_reader.h"

#include <lua.hpp>

#include "data/lua/tagged_value.h"

#include <cstdlib>
#include <cstring>

// The traversal's cursor, the index of the next entry, sits on top of the stack between reads.
int BeginTableRead(lua_State* state, int index) {
    if (state == nullptr || lua_type(state, index) != LUA_TTABLE) return -1;
    const int height = lua_gettop(state);
    lua_pushinteger(state, 1);
    return height;
}

bool PushNextTableValue(lua_State* state, int index) {
    if (state == nullptr || lua_gettop(state) <= index || lua_type(state, -1) != LUA_TNUMBER) return false;
    const lua_Integer cursor = lua_tointegerx(state, -1, nullptr);
    lua_rawgeti(state, index, static_cast<int>(cursor));
    if (lua_type(state, -1) == LUA_TNIL) {
        lua_settop(state, -3);
        return false;
    }
    lua_pushinteger(state, cursor + 1);
    lua_replace(state, -3);
    return true;
}

int NextTableInt(lua_State* state, int index) {
    if (!PushNextTableValue(state, index)) return -1;
    const bool number = lua_type(state, -1) == LUA_TNUMBER;
    const int32_t value = number ? TruncateLuaNumber(lua_tonumberx(state, -1, nullptr)) : -1;
    lua_settop(state, -2);
    return value;
}

bool NextTableNumber(lua_State* state, int32_t* out, int index) {
    if (!PushNextTableValue(state, index)) return false;
    const int32_t value = TruncateLuaNumber(lua_tonumberx(state, -1, nullptr));
    if (out != nullptr) *out = value;
    lua_settop(state, -2);
    return true;
}

int NextTableString(lua_State* state, const char** out, int index) {
    if (!PushNextTableValue(state, index)) return kTableStringEnd;
    int result = kTableStringNotText;
    if (lua_type(state, -1) == LUA_TSTRING) {
        // The table keeps the string alive after the value leaves the stack.
        if (out != nullptr) *out = lua_tolstring(state, -1, nullptr);
        result = kTableStringRead;
    }
    lua_settop(state, -2);
    return result;
}

const char* NextTableText(lua_State* state, int index) {
    const char* text = nullptr;
    switch (NextTableString(state, &text, index)) {
        case kTableStringRead: return text;
        case kTableStringEnd: return nullptr;
        default: return "";
    }
}

void EndTableRead(lua_State* state, int savedHeight, int) {
    if (state != nullptr && savedHeight >= 0) lua_settop(state, savedHeight);
}

int ReadTableVersion(lua_State* state, bool keepOpen, int index) {
    const int saved = BeginTableRead(state, index);
    if (saved < 0) return -1;
    const char* text = nullptr;
    const int read = NextTableString(state, &text, index);
    int version = 0;
    if (read == kTableStringRead) {
        const long parsed = std::strtol(text, nullptr, 10);
        version = parsed > 2147483647L ? 2147483647 : parsed < -2147483647L ? -2147483647 : static_cast<int>(parsed);
    }
    if (read == kTableStringEnd) {
        version = -1;
        EndTableRead(state, saved, index);
        return version;
    }
    if (!keepOpen) EndTableRead(state, saved, index);
    return version;
}

int32_t LookUpTableKeyword(const TableKeyword* rows, const char* text) {
    const TableKeyword* row = rows;
    while (row->text != nullptr && (text == nullptr || std::strcmp(row->text, text) != 0)) ++row;
    return row->value;
}
