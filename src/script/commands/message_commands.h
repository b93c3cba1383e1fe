// The message commands of the event scripts: the system message box (MSG), map dialogues (MESS), story demos
// (SDEMO), and map dialogues whose first line a pilot's message record says (MESS_DIRECT, DEADMESS). The "_B" forms
// hold the script until the scene or the box has ended.
#pragma once

struct lua_State;

int ScMsgDialog(lua_State* state);
int ScMess(lua_State* state);
int ScMessDirect(lua_State* state);
int ScDeadmess(lua_State* state);
int ScSdemo(lua_State* state);
int ScSdemoStart(lua_State* state);
int ScSdemoBgDraw(lua_State* state);
int ScSdemoWait(lua_State* state);
