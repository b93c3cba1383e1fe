// The stage-table queries of the event scripts (SC_STABLE_*): squads counted by key, area, distance and unit
// parameters, a unit's HP, the squad whose action has just ended, the top shooters and the acting pilot.
#pragma once
#include <cstdint>

struct lua_State;

// The squads in play that the key keeps within the rectangle (corners in any order, both ends included).
struct ScriptKey;
int32_t CountKeyTagsInRect(const ScriptKey& key, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

int ScStableGetTagNum(lua_State* state);
int ScStableGetTagNumInArea(lua_State* state);
int ScStableGetTagNumInLwrect(lua_State* state);
int ScStableGetTagNumDistance(lua_State* state);
int ScStableGetUnitNumInTag(lua_State* state);
int ScStableGetUnitHp(lua_State* state);
int ScStableUnitHpperChk(lua_State* state);
int ScStableActendTagChk(lua_State* state);
int ScStableGetCorrespondPlayerNum(lua_State* state);
int ScStableGetTop3Shooter(lua_State* state);
int ScStableGetActPid(lua_State* state);
