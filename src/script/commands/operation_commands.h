// The operation commands of the event scripts (the OPERATION family): build the display of an operation of the
// stage's "OPERATE_TBL", build and show it in the operation notice, read the operation number, and set the counts
// the remaining-turn and remaining-shoot-down texts count down from.
#pragma once

struct lua_State;

int ScOperationStartB(lua_State* state);
int ScOperationBuild(lua_State* state);
int ScOperationGetNo(lua_State* state);
int ScOperationRestTurnSet(lua_State* state);
int ScOperationRestShootSet(lua_State* state);
