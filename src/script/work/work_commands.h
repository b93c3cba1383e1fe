// The local work commands (SC_LWORK_*) and the unit work commands (SC_RPUT_WORK_*) of the event scripts.
#pragma once

struct lua_State;

int ScLworkSet(lua_State* state);
int ScLworkAdd(lua_State* state);
int ScLworkGet(lua_State* state);
int ScLworkCtrl(lua_State* state);
int ScLworkSetXy(lua_State* state);
int ScLworkSetRect(lua_State* state);
int ScLworkSetDistance(lua_State* state);

int ScRputWorkSet(lua_State* state);
int ScRputWorkAdd(lua_State* state);
int ScRputWorkGet(lua_State* state);
int ScRputWorkSetXy(lua_State* state);
int ScRputWorkSetRect(lua_State* state);
int ScRputWorkClear(lua_State* state);
int ScRputWorkClearByParam(lua_State* state);
