// The map view and camera commands of the event scripts (the GMMAP family): map set-up and change, showing the map
// and its cursor, the fade-in, camera scrolls, glides, turns and zoom, the script areas, and the map queries.
#pragma once

struct lua_State;

int ScGmmapInit(lua_State* state);
int ScGmmapInitDebug(lua_State* state);
int ScGmmapChange(lua_State* state);
int ScGmmapColorSet(lua_State* state);
int ScGmmapFadeIn(lua_State* state);
int ScGmmapWait(lua_State* state);
int ScGmmapCursorMove(lua_State* state);
int ScGmmapScroll(lua_State* state);
int ScGmmapDirection(lua_State* state);
int ScGmmapDispCursor(lua_State* state);
int ScGmmapDispMap(lua_State* state);
int ScGmmapPutCursor(lua_State* state);
int ScGmmapCursorCross(lua_State* state);
int ScGmmapAreaDispStart(lua_State* state);
int ScGmmapAreaDispClear(lua_State* state);
int ScGmmapGetDistance(lua_State* state);
int ScGmmapZoomSet(lua_State* state);
int ScGmmapGetMapSize(lua_State* state);
int ScGmmapGetCurPos(lua_State* state);
int ScGmmapScreenAdjust(lua_State* state);
int ScGmmapLayerColSet(lua_State* state);
int ScGmmapLayerColWait(lua_State* state);
int ScGmmapLayerSetUvScroll(lua_State* state);
