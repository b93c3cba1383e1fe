// The position commands of the event scripts: SC_POS and the screen offsets built on it, and the MAPOS family over
// the placement search's blocked and forbidden cells. Positions are packed (script/map_position.h).
#pragma once

struct lua_State;

int ScPos(lua_State* state);
int ScScreenX(lua_State* state);
int ScScreenY(lua_State* state);
int ScMaposEmptySearchInit(lua_State* state);
int ScMaposEmptySearchAdd(lua_State* state);
int ScMaposEmptySearchDel(lua_State* state);
int ScMaposEmptySearchGetNear(lua_State* state);
int ScMaposEmptySearchChk(lua_State* state);
int ScMaposVirtualForbidFlag(lua_State* state);
int ScMaposVirtualForbidPosAdd(lua_State* state);
int ScMaposVirtualForbidRectAdd(lua_State* state);
