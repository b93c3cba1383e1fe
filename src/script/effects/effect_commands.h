// The effect commands of the event scripts (the ANIME, BLUR and EARTHQUAKE families): map and screen effects and their
// waits, effects played through the map-action job, the targeted effect, the event and wall effects, the two looping
// story effects, the blur and the earthquake.
#pragma once

struct lua_State;

int ScAnimeMapeff(lua_State* state);
int ScAnimeMapeffStickTag(lua_State* state);
int ScAnime2deff(lua_State* state);
int ScAnime2deffLoadWait(lua_State* state);
int ScAnime2deffStart(lua_State* state);
int ScAnimeWaitEffid(lua_State* state);
int ScAnimeWaitAnimeno(lua_State* state);
int ScAnimeStopRepeat(lua_State* state);
int ScAnimeSuspend(lua_State* state);
int ScAnimeWaitFrame(lua_State* state);
int ScAnimeMapeffB(lua_State* state);
int ScAnime2deffB(lua_State* state);
int ScAnimeTargetEffB(lua_State* state);
int ScAnimeTargetEffN(lua_State* state);
int ScAnimeTargetEffWait(lua_State* state);
int ScAnimeMapeffMulti(lua_State* state);
int ScAnimeDimGateStart(lua_State* state);
int ScAnimeDimGateStop(lua_State* state);
int ScAnimeDimGateEnd(lua_State* state);
int ScAnimeEventEffect(lua_State* state);
int ScAnimeEventAppear(lua_State* state);
int ScAnimeEventWait(lua_State* state);
int ScAnimeEventDelete(lua_State* state);
int ScAnime2deffOnWall(lua_State* state);
int ScAnimeWaitOnWall(lua_State* state);
int ScAnimeSingularStart(lua_State* state);
int ScAnimeSingularStop(lua_State* state);
int ScAnimeTimeholeStart(lua_State* state);
int ScAnimeTimeholeStop(lua_State* state);
int ScBlurStart(lua_State* state);
int ScBlurStop(lua_State* state);
int ScBlurWait(lua_State* state);
int ScEarthquakeStart(lua_State* state);
int ScEarthquakeStop(lua_State* state);
int ScEarthquakeWait(lua_State* state);
