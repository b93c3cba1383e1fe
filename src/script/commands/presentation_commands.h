// The presentation commands of the event scripts: music and sound cues (SOUND), movies (MOVIE), the title plate
// (SUBTITLE), the date caption (DATE), the lecture plates (LECTURE, MATOME), the prologue (PROLOGUE), the platoon
// name entry (PLATOON), two set-up stubs (HERO, TERRITORY), the platform queries (PLATFORM) and the attack-target
// rules between sides (ATK).
#pragma once

struct lua_State;

int ScSoundMapBgmSet(lua_State* state);
int ScSoundBgmReq(lua_State* state);
int ScSoundSeReq(lua_State* state);
int ScSoundSeLoad(lua_State* state);
int ScSoundSePlay(lua_State* state);
int ScSoundSeWait(lua_State* state);
int ScSoundMapSeReq(lua_State* state);
int ScSoundBtlBgmReq(lua_State* state);
int ScSoundHighPriorityBtlBgmSet(lua_State* state);
int ScMovieEpilogue(lua_State* state);
int ScMovie(lua_State* state);
int ScMovieStart(lua_State* state);
int ScMovieEnd(lua_State* state);
int ScMovieWait(lua_State* state);
int ScSubtitle(lua_State* state);
int ScDateDisp(lua_State* state);
int ScLecturePlateOn(lua_State* state);
int ScLecturePlateIsOpened(lua_State* state);
int ScMatomePlate(lua_State* state);
int ScPrologue(lua_State* state);
int ScPlatoonSetUp(lua_State* state);
int ScHeroSetUp(lua_State* state);
int ScTerritoryMap(lua_State* state);
int ScPlatformPs4(lua_State* state);
int ScPlatformVita(lua_State* state);
int ScAtkTargetEdit(lua_State* state);
