/*
 * Copies values between a Lua stack and TaggedValue records, in both directions. The two readers
 * share ReadOne, which stores Lua's own type code unchanged, and the writer switches on the same
 * codes. A round trip can lose things: a table or a function written in Lua comes back as nil, and
 * a C function comes back without its upvalues.
 */
#include "data/lua/tagged_value.h"

#include <lua.hpp>

#include <cmath>

namespace {

void ReadOne(lua_State* state, int index, int type, TaggedValue& out) {
    out.type = type;
    switch (type) {
        case LUA_TNIL: out.value.pointer = nullptr; break;
        // The flag takes one byte of the eight-byte union, so the whole of it is zeroed first.
        case LUA_TBOOLEAN: out.value.number = 0.0; out.value.boolean = lua_toboolean(state, index) != 0 ? 1 : 0; break;
        case LUA_TNUMBER: out.value.number = lua_tonumberx(state, index, nullptr); break;
        // Only real strings get here, so lua_tolstring never has a number to convert in place on
        // the caller's stack.
        case LUA_TSTRING: out.value.text = lua_tolstring(state, index, nullptr); break;
        case LUA_TFUNCTION: out.value.function = lua_tocfunction(state, index); break;
        case LUA_TUSERDATA: out.value.pointer = lua_touserdata(state, index); break;
        case LUA_TTHREAD: out.value.pointer = lua_tothread(state, index); break;
        default: out.value.pointer = lua_topointer(state, index); break;  // light userdata, table
    }
}

}  // namespace

int32_t TruncateLuaNumber(double number) {
    // The bounds lie one beyond each end of the 32-bit range because the fraction is cut
    // afterwards: -2147483648.9 passes and gives -2147483648. NaN fails both comparisons and so
    // returns 0; casting a value out of range would be undefined.
    if (!(number > -2147483649.0 && number < 2147483648.0)) return 0;
    return static_cast<int32_t>(std::trunc(number));
}

int ReadTaggedValues(lua_State* state, TaggedValue* out, int count) {
    if (state == nullptr || out == nullptr) return 0;
    const int height = lua_gettop(state);
    // With 3 values on the stack and a count of 5, out[0] to out[2] are written, the rest stay
    // untouched and no end record is added. A negative count writes nothing and returns 0.
    const int last = height < count ? height : count;
    for (int i = 1; i <= last; ++i) ReadOne(state, i, lua_type(state, i), out[i - 1]);
    return last > 0 ? last : 0;
}

int PushTaggedValues(lua_State* state, const TaggedValue* values) {
    if (state == nullptr || values == nullptr) return 0;
    int pushed = 0;
    // Since type 0 ends the list, a nil in the middle can travel as a string record with null
    // text: Number(1), String(nullptr), Number(2), End() pushes 1, nil, 2 and returns 3.
    for (const TaggedValue* v = values; v->type != kTaggedNil; ++v, ++pushed) {
        switch (v->type) {
            case kTaggedBoolean: lua_pushboolean(state, v->value.boolean != 0 ? 1 : 0); break;
            case kTaggedLightUserdata: lua_pushlightuserdata(state, const_cast<void*>(v->value.pointer)); break;
            case kTaggedNumber: lua_pushnumber(state, v->value.number); break;
            case kTaggedString:
                if (v->value.text != nullptr) {
                    lua_pushstring(state, v->value.text);
                } else {
                    lua_pushnil(state);
                }
                break;
            case kTaggedFunction:
                if (v->value.function != nullptr) {
                    lua_pushcclosure(state, v->value.function, 0);
                } else {
                    lua_pushnil(state);
                }
                break;
            case kTaggedThread: lua_pushthread(state); break;
            default: lua_pushnil(state); break;
        }
    }
    return pushed;
}

int ReadTaggedArg(lua_State* state, TaggedValue* out, int index) {
    // Negative indices count as absent too. An argument that is present but nil returns 0, not -1.
    if (state == nullptr || out == nullptr || index < 1 || index > lua_gettop(state)) return -1;
    const int type = lua_type(state, index);
    ReadOne(state, index, type, *out);
    return type;
}
