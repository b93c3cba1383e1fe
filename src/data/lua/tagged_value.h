// The one record in which Lua values cross between event scripts and native code, and its readers and writers.
//
// A list given to Lua ends with a record of type 0 (nil). String pointers read from Lua point into Lua's own strings
// and stay valid only while those values are alive on a Lua stack; whoever keeps one copies it.
#pragma once
#include <cstdint>

struct lua_State;

using LuaNativeFunction = int (*)(lua_State*);

// Lua's type codes as a tagged value carries them.
inline constexpr int32_t kTaggedNil = 0;
inline constexpr int32_t kTaggedBoolean = 1;
inline constexpr int32_t kTaggedLightUserdata = 2;
inline constexpr int32_t kTaggedNumber = 3;
inline constexpr int32_t kTaggedString = 4;
inline constexpr int32_t kTaggedTable = 5;
inline constexpr int32_t kTaggedFunction = 6;
inline constexpr int32_t kTaggedUserdata = 7;
inline constexpr int32_t kTaggedThread = 8;

struct TaggedValue {
    union Value {
        double number;
        uint8_t boolean;
        const void* pointer;  // light userdata, table, userdata block, thread
        const char* text;     // string characters
        LuaNativeFunction function;
    } value{.number = 0.0};
    int32_t type = kTaggedNil;

    static TaggedValue Number(double number) { return {{.number = number}, kTaggedNumber}; }
    static TaggedValue String(const char* text) { return {{.text = text}, kTaggedString}; }
    static TaggedValue Boolean(bool on) { return {{.boolean = static_cast<uint8_t>(on ? 1 : 0)}, kTaggedBoolean}; }
    static TaggedValue LightUserdata(const void* pointer) { return {{.pointer = pointer}, kTaggedLightUserdata}; }
    // The end of a list; the event starter's terminator carries -1.0, which nothing reads.
    static TaggedValue End(double number = 0.0) { return {{.number = number}, kTaggedNil}; }
};
static_assert(sizeof(TaggedValue::Value) == 8);

// A Lua number truncated toward zero to 32 bits; what does not fit, and NaN, reads as 0.
int32_t TruncateLuaNumber(double number);

// Stack positions 1 up to the smaller of the stack height and `count`, as tagged values; the number written.
int ReadTaggedValues(lua_State* state, TaggedValue* out, int count);
// Pushes each record up to the first of type 0 (null: none); the number pushed. Tables, userdata blocks and unknown
// types push nil, so the count of values on the stack always matches the result.
int PushTaggedValues(lua_State* state, const TaggedValue* values);
// The argument at `index` as a tagged value; its type code, or -1 when absent (`out` is then left as it was).
int ReadTaggedArg(lua_State* state, TaggedValue* out, int index);
