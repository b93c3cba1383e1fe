// The game value commands of the event scripts over the progress record: money, chips, game flags and the DN point
// counter.
#pragma once
#include <cstdint>

struct lua_State;

// Game flags that scripts may name: 0 to 1158.
inline constexpr int32_t kScriptGameFlagCount = 1159;

// The game flag for numbers 0 to 1158, else 0.
int32_t GetGameFlagChecked(int32_t flag);

int ScMoneyGet(lua_State* state);
int ScMoneyAdd(lua_State* state);
int ScZchipAdd(lua_State* state);
int ScGflagSet(lua_State* state);
int ScGflagGet(lua_State* state);
int ScDnPointGet(lua_State* state);
