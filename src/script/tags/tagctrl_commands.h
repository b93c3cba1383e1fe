// The tag-control commands: a script assigns a slot of the tag-control table to the squad of a unit key, then moves,
// turns, withdraws, relayers and renames that squad by slot number and waits for one or all slots together. Every
// command does nothing for a free slot or one outside 0..15.
#pragma once

struct lua_State;

int ScTagctrlAssign(lua_State* state);
int ScTagctrlClear(lua_State* state);
int ScTagctrlMoveN(lua_State* state);
int ScTagctrlScrollB(lua_State* state);
int ScTagctrlWaitB(lua_State* state);
int ScTagctrlSetMapXy(lua_State* state);
int ScTagctrlGetMapXy(lua_State* state);
int ScTagctrlMapAreaChk(lua_State* state);
int ScTagctrlEscapeB(lua_State* state);
int ScTagctrlLayerChangeB(lua_State* state);
int ScTagctrlLayerChangeN(lua_State* state);
int ScTagctrlFlagSet(lua_State* state);
int ScTagctrlSetTagname(lua_State* state);
int ScTagctrlSetBelong(lua_State* state);
int ScTagctrlDirection(lua_State* state);
int ScTagctrlDirectionTo(lua_State* state);
