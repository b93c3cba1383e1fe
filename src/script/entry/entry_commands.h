// The unit entry and deployment commands of the event scripts: roster entries, player and enemy squads placed on
// the map, the sortie screens, parts moved between robots and the element change.
#pragma once

struct lua_State;

int ScPlayerEntry(lua_State* state);
int ScConditionalPlayerEntry(lua_State* state);
int ScPlayerScramble(lua_State* state);
int ScEnemyScramble(lua_State* state);
int ScEnemyEitherScramble(lua_State* state);
int ScEnemyScrambleMode(lua_State* state);
int ScGoReadyB(lua_State* state);
int ScGoMotherB(lua_State* state);
int ScGoReadyFuncStart(lua_State* state);
int ScPartsMove(lua_State* state);
int ScElementChange(lua_State* state);
