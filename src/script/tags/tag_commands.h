// The tag commands: an event script moves one squad in front of the player (with the camera following), puts the
// cursor on it, withdraws it, boards it into a carrier or launches it, changes its form or layer, turns it, moves it
// out of the way or reads and writes its tension values; and clears given cells or rectangles of every squad there.
// Most blocking ones fill the map-action job and yield with its continuation; under the event skip flag each
// finishes at once.
#pragma once

struct lua_State;

int ScTagMoveB(lua_State* state);
int ScTagPutCursorB(lua_State* state);
int ScTagEscapeB(lua_State* state);
int ScTagMoveoutRectB(lua_State* state);
int ScTagBoardingB(lua_State* state);
int ScTagDepartureB(lua_State* state);
int ScTagFormChangeB(lua_State* state);
int ScTagMoveoutSecretly(lua_State* state);
int ScTagLayerCheckB(lua_State* state);
int ScTagLayerChangeB(lua_State* state);
int ScTagJudgeLayer(lua_State* state);
int ScTagGetTagTension(lua_State* state);
int ScTagSetTagTension(lua_State* state);
int ScTagDirectionB(lua_State* state);
int ScTagDirectionToB(lua_State* state);
int ScTagDirectionTogether(lua_State* state);
int ScTagsMoveoutPosB(lua_State* state);
int ScTagsMoveoutPosExcludeListB(lua_State* state);
